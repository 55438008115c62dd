/*
 * Checks the form table from the raw rows up to its trace output. The first test pins the constant
 * rows, the next two the look-ups by sort id and by Unterfallart, and the last the exact trace
 * lines. The fixture gives each of its tests a fresh table, whereas the trace test builds its own,
 * because the lines of construction and destruction belong to what it compares. Expected years are
 * written out, so adding a tax year to the data means changing the row count, the list of periods
 * and the cases that use 2014 as an unknown year.
 */
#include "feldinfo/formular_tabelle.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "feldinfo/formular_tabelle_data.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

// A whole-year period, the form in which the table itself returns its years.
Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

class FormularTabelleTest : public ::testing::Test {
 protected:
  FormularTabelle tabelle_;
};

TEST_F(FormularTabelleTest, HoldsTwelveRowsTwoFormsAYear) {
  ASSERT_EQ(12u, kFormulareAnzahl);
  for (std::size_t i = 0; i < kFormulareAnzahl; ++i) {
    const FormularDataContainer& zeile = kFormulare[i];
    // Rows come in pairs per year, "USt1H" first: row 3 is 2008 + 3 / 2 = 2009 and, being odd,
    // "USt1A".
    const bool ust1h = i % 2 == 0;
    EXPECT_EQ(2008 + static_cast<int>(i / 2), zeile.jahr);
    EXPECT_EQ(std::string(ust1h ? "USt1H" : "USt1A"), zeile.vordruckName);
    EXPECT_EQ(ust1h ? 57 : 58, zeile.unterfallArt);
    EXPECT_EQ(ust1h ? 57001u : 58001u, zeile.sortId);
    EXPECT_EQ(1, zeile.zusatzwert1);
    EXPECT_EQ(0, zeile.zusatzwert2);
  }
}

TEST_F(FormularTabelleTest, FindsByYearAndSortId) {
  const FormularSatz f = tabelle_.findByJahrAndSortId(jahr(2011), 58001);
  EXPECT_EQ(2011, f.getJahr());
  EXPECT_EQ(58001u, f.getSortId());
  EXPECT_EQ("USt1A", f.getVordruckName());
  EXPECT_EQ(58, f.getUnterfallArt());
  EXPECT_EQ(1, f.getZusatzwert1());
  EXPECT_EQ(0, f.getZusatzwert2());

  // An unknown sort id, a year after the last, a year before the first, and a sort id whose low 32
  // bits are the valid 57001. The last would find a form if the table cut the number down to 32
  // bits.
  const struct {
    int jahr;
    unsigned long sortId;
  } kOhneFormular[] = {{2011, 12345}, {2014, 57001}, {2007, 58001}, {2011, 0x100000000ul + 57001}};
  for (const auto& k : kOhneFormular) {
    // Names the sort id in a failure message, as the checks are the same for each case.
    SCOPED_TRACE(k.sortId);
    const FormularSatz leer = tabelle_.findByJahrAndSortId(jahr(k.jahr), k.sortId);
    EXPECT_EQ(0, leer.getJahr());
    EXPECT_EQ(0u, leer.getSortId());
    EXPECT_EQ("", leer.getVordruckName());
    EXPECT_EQ(0, leer.getUnterfallArt());
    EXPECT_EQ(0, leer.getZusatzwert1());
    // The name query has to report the same miss as an empty string.
    EXPECT_EQ("", tabelle_.findVordruckNameByJahrAndSortId(jahr(k.jahr), k.sortId));
  }
  EXPECT_EQ("USt1H", tabelle_.findVordruckNameByJahrAndSortId(jahr(2009), 57001));
}

TEST_F(FormularTabelleTest, AnswersByUnterfallart) {
  const std::vector<FormularSatz> ust1h =
      tabelle_.findByJahrAndUnterfallArt(jahr(2010), Unterfallart(57));
  ASSERT_EQ(1u, ust1h.size());
  EXPECT_EQ("USt1H", ust1h[0].getVordruckName());
  EXPECT_EQ(2010, ust1h[0].getJahr());
  // One miss through the Unterfallart in a known year, and one through the year with a known
  // Unterfallart.
  EXPECT_TRUE(tabelle_.findByJahrAndUnterfallArt(jahr(2010), Unterfallart(59)).empty());
  EXPECT_TRUE(tabelle_.findByJahrAndUnterfallArt(jahr(2014), Unterfallart(58)).empty());
  // An Unterfallart built from text must find the form stored under the number 58.
  EXPECT_EQ(1u, tabelle_.findByJahrAndUnterfallArt(jahr(2010), Unterfallart("58")).size());

  const std::list<Veranlagungszeitraum> zeitraeume =
      tabelle_.getSupportedVeranlagungszeitraeume(Unterfallart(58));
  std::vector<std::string> werte;
  for (const auto& vz : zeitraeume) {
    EXPECT_EQ(Veranlagungszeitraum::kJahr, vz.getArt());
    EXPECT_FALSE(vz.isUngueltig());
    werte.push_back(vz.getWert());
  }
  // One form of Unterfallart 58 a year gives one period a year, without repeats and ascending.
  EXPECT_EQ((std::vector<std::string>{"2008", "2009", "2010", "2011", "2012", "2013"}), werte);
  EXPECT_TRUE(tabelle_.getSupportedVeranlagungszeitraeume(Unterfallart(59)).empty());

  // The twelve rows hold just these two values, and the set must fold the repeats.
  EXPECT_EQ((std::set<Unterfallart>{Unterfallart(57), Unterfallart(58)}),
            tabelle_.getUnterfallArten());
  EXPECT_TRUE(tabelle_.checkByJahrAndUnterfallArt(jahr(2013), Unterfallart(57)));
  EXPECT_FALSE(tabelle_.checkByJahrAndUnterfallArt(jahr(2014), Unterfallart(57)));
  EXPECT_FALSE(tabelle_.checkByJahrAndUnterfallArt(jahr(2013), Unterfallart(56)));
  EXPECT_TRUE(tabelle_.checkByUnterfallArt(Unterfallart(58)));
  EXPECT_FALSE(tabelle_.checkByUnterfallArt(Unterfallart(56)));
  EXPECT_FALSE(tabelle_.checkByUnterfallArt(Unterfallart("USt")));  // no code: compared by text
}

TEST(FormularTabelleProtokollTest, WritesItsTraceLines) {
  std::vector<std::string> zeilen;
  {
    // Records this logger's lines while it lives, so it has to exist before the table is built.
    tavo::tools::LogMitschnitt mitschnitt({"tavodata.tavo.master.data.impl.FormularTabelle"});
    {
      // The inner block destroys the table before the lines are fetched; otherwise the two
      // destructor lines would be absent.
      const FormularTabelle tabelle;
      tabelle.getUnterfallArten();  // writes nothing
      // A miss must still write both its entry and its exit line.
      tabelle.findByJahrAndSortId(jahr(2014), 1);
      tabelle.checkByUnterfallArt(Unterfallart(57));
      tabelle.getSupportedVeranlagungszeitraeume(Unterfallart(57));
    }
    zeilen = mitschnitt.texte();
  }
  const std::vector<std::string> erwartet = {
      "Konstruktor Einstieg >>FormularTabelle()<< {{",
      "}} Konstruktor Ausstieg >>FormularTabelle()<<",
      "Einstieg >>findByJahrAndSortId<< {{",
      "}} Ausstieg >>findByJahrAndSortId<<",
      "Einstieg >>checkByUnterfallArt()<< {{",
      "}} Ausstieg >>checkByUnterfallArt()<<",
      "Einstieg >>getSupportedVeranlagungszeitraeume()<< {{",
      "}} Ausstieg >>getSupportedVeranlagungszeitraeume()<<",
      "Destruktor Einsteig >>FormularTabelle()<< {{",
      "}} Destruktor Ausstieg >>FormularTabelle()<<",
  };
  // Compared as a whole, so an additional, absent or reordered line fails the test.
  EXPECT_EQ(erwartet, zeilen);
}

}  // namespace
}  // namespace plausa
