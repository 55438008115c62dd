/*
 * Checks the values a Formular starts with and keeps, the order of forms, and the labels built
 * from a kind code and a period.
 */
#include "tavo/formular.h"

#include <gtest/gtest.h>

#include "tavo/label.h"

namespace {

using tavo::common::Formular;

TEST(FormularTest, DefaultIsEmpty) {
  const Formular f;
  EXPECT_EQ(Unterfallart::kOhneCode, f.getUnterfallart().getCode());
  EXPECT_EQ("", f.getVordruckName());
  EXPECT_EQ(0u, f.getSortId());
  EXPECT_EQ(0, f.getZusatzwert1());
  EXPECT_EQ(0, f.getZusatzwert2());
  EXPECT_EQ("", f.getVeranlagungszeitraum().getWert());
}

TEST(FormularTest, KeepsItsArgumentsAndOrdersBySortIdThenPeriod) {
  const Formular a(Veranlagungszeitraum(2012, "YYYY"), Unterfallart(58), "USt1A", 58001, 1, 0);
  EXPECT_EQ(2012, a.getVeranlagungszeitraum().getJahr());
  EXPECT_EQ(58, a.getUnterfallart().getCode());
  EXPECT_EQ("USt1A", a.getVordruckName());
  EXPECT_EQ(58001u, a.getSortId());
  EXPECT_EQ(1, a.getZusatzwert1());
  EXPECT_EQ(0, a.getZusatzwert2());

  // The smaller id goes with the later period: 57001 < 58001 puts h2013 first although 2013
  // follows 2011, so comparing periods first would fail here.
  const Formular h2013(Veranlagungszeitraum(2013, "YYYY"), Unterfallart(57), "USt1H", 57001, 1, 0);
  const Formular a2011(Veranlagungszeitraum(2011, "YYYY"), Unterfallart(58), "USt1A", 58001, 1, 0);
  EXPECT_TRUE(h2013 < a2011);  // the sort id first
  EXPECT_FALSE(a2011 < h2013);
  EXPECT_TRUE(a2011 < a);  // then the period
  EXPECT_FALSE(a < a2011);
  // Sorted containers rely on a strict order, in which no element comes before itself.
  EXPECT_FALSE(a < a);
}

TEST(LabelTest, NamesTheKindAndThePeriod) {
  EXPECT_EQ("UStVA 2011", tavo::data::getLabel("58", "2011"));
  EXPECT_EQ("USt-Dauerfristverlaengerung 2008", tavo::data::getLabel("57", "2008"));
  EXPECT_EQ("Unterfallart 59 2010", tavo::data::getLabel("59", "2010"));
  // An empty period adds nothing, not even the separating blank.
  EXPECT_EQ("UStVA", tavo::data::getLabel("58", ""));
  EXPECT_EQ("Unterfallart", tavo::data::getLabel("", ""));
}

}  // namespace
