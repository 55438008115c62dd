#include "domain/befund.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/zeitraum_regeln.h"

namespace plausa {
namespace {

using Fehler = PruefErgebnis::Fehler;

// The form decides where the field goes; the part decides which text comes
// with the number (in the other part the number has no text).
TEST(BefundTest, ReportsInItsFormWithTheTextOfItsPart) {
  struct Fall {
    const Befund& befund;
    const char* feld;
    Fehler::Form form;
  } kFaelle[] = {{befund::kKennzahlUngueltig, "38", Fehler::Form::kListe},
                 {befund::kVersionUngueltig, kOhneFeld, Fehler::Form::kListe},
                 {befund::kPflichtFehlt, "83", Fehler::Form::kName}};
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.befund.schluessel);
    FehlerKatalog katalog;
    PruefErgebnis ergebnis;
    melde(f.befund, f.feld, katalog, ergebnis);
    ASSERT_EQ(1u, ergebnis.getFehler().size());
    const Fehler& fehler = ergebnis.getFehler().front();
    EXPECT_EQ(f.form, fehler.form);
    EXPECT_EQ(f.befund.schluessel, fehler.schluessel);
    EXPECT_EQ(f.befund.nummer, fehler.nummer);
    EXPECT_EQ(std::to_string(f.befund.nummer), fehler.nummerText);
    EXPECT_EQ(f.feld, fehler.feld);
    EXPECT_EQ(0, fehler.index);
    EXPECT_EQ(1, fehler.nr1);
    EXPECT_EQ(1, fehler.nr2);
    const std::string erwartet = f.befund.teil == Befund::kSatzTeil
                                     ? katalog.getSatzMeldung(f.befund.nummer)
                                     : katalog.getKennzahlMeldung(f.befund.nummer);
    EXPECT_FALSE(erwartet.empty());
    EXPECT_EQ(erwartet, fehler.text);
  }
}

TEST(ZeitraumRegelTest, HalfYearsMonthsAndJuly2011) {
  struct Fall {
    int code;
    int monat;
    bool zweitesHalbjahr;
  } kFaelle[] = {{0, 0, false},   {1, 1, false},   {6, 6, false},  {7, 7, true},
                 {12, 12, true},  {13, -1, false}, {19, -1, false}, {41, 3, false},
                 {42, 6, false},  {43, 9, true},   {44, 12, true}, {45, -1, false},
                 {-1, -1, false}};
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.code);
    EXPECT_EQ(f.monat, zeitraumregel::monatVon(f.code));
    EXPECT_EQ(f.zweitesHalbjahr, zeitraumregel::imZweitenHalbjahr(f.code));
  }
  EXPECT_TRUE(zeitraumregel::vorJuli2011(2011, 1));
  EXPECT_TRUE(zeitraumregel::vorJuli2011(2011, 6));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, 7));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, 0));   // the whole year
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2010, 3));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, -1));  // no month
  for (const char* kz : {"68", "78", "79"}) EXPECT_TRUE(zeitraumregel::istKennzahlAbJuli2011(kz));
  for (const char* kz : {"69", "7", "068", ""}) {
    EXPECT_FALSE(zeitraumregel::istKennzahlAbJuli2011(kz));
  }
}

}  // namespace
}  // namespace plausa
