/*
 * Checks the constant rows and the queries over them. One group of tests reads kFeldJahre directly
 * and pins row counts, layout and name order, on which the binary search depends. The others go
 * through FeldTabelle and compare results for known, absent and out-of-range years and fields,
 * from several threads as well, and finally the exact trace lines.
 */
#include "feldinfo/feld_tabelle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "feldinfo/feld_tabelle_data.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using Paare = std::list<std::pair<std::string, unsigned long>>;

Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// The table reads just the sort id of a form, so the fixed year 2008 does no harm in queries for
// other years, and an unknown id such as 12345 may simply get 58.
tavo::common::Formular hostFormular(unsigned long sortId) {
  return tavo::common::Formular(jahr(2008), Unterfallart(sortId == 57001 ? 57 : 58), "", sortId, 1,
                                0);
}

// Tells Kennzahlen such as "09" from names such as "SATZ_4_LFNR": exactly two ASCII digits.
bool istKennzahl(const std::string& feld) {
  return feld.size() == 2 &&
         std::all_of(feld.begin(), feld.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each test gets a new fixture object and so a table of its own.
class FeldTabelleTest : public ::testing::Test {
 protected:
  FeldTabelle tabelle_;
};

TEST_F(FeldTabelleTest, CountsRowsPerYearAndForm) {
  // Every count includes the 55 address and record fields: 60 is 5 Kennzahlen + 55, and 99, 102
  // and 105 are 44, 47 and 50 Kennzahlen + 55. A change to the rows has to be followed here.
  const struct {
    int jahr;
    std::size_t ust1h, ust1a;
  } kFaelle[] = {{2008, 60, 99},  {2009, 60, 99},  {2010, 60, 102},
                 {2011, 60, 105}, {2012, 60, 105}, {2013, 60, 105}};
  // Stops the test on a mismatch, because the loop below indexes six years.
  ASSERT_EQ(6u, kFeldJahreAnzahl);
  for (std::size_t i = 0; i < 6; ++i) {
    const auto& f = kFaelle[i];
    SCOPED_TRACE(f.jahr);
    EXPECT_EQ(f.jahr, kFeldJahre[i].jahr);
    // The stored total is checked against both forms together, 60 + 99 = 159 in 2008, so a row
    // with a third sort id would show up here.
    EXPECT_EQ(f.ust1h + f.ust1a, kFeldJahre[i].anzahl);
    EXPECT_EQ(f.ust1h,
              tabelle_.findFelderByJahrAndVordruckIndex(jahr(f.jahr), hostFormular(57001)).size());
    EXPECT_EQ(f.ust1a,
              tabelle_.findFelderByJahrAndVordruckIndex(jahr(f.jahr), hostFormular(58001)).size());
  }
}

// Each year: the rows of 57001, then of 58001; each form's Kennzahlen
// ascending, then the same 55 address and record fields in their own order.
TEST_F(FeldTabelleTest, RowsFollowTheirLayout) {
  // Kept outside the loop: the list from the first form of the first year is the yardstick for all
  // later forms and years.
  std::vector<std::string> adressen;
  for (std::size_t j = 0; j < kFeldJahreAnzahl; ++j) {
    const FeldJahrDataContainer& daten = kFeldJahre[j];
    SCOPED_TRACE(daten.jahr);
    std::vector<std::uint32_t> formulare;
    std::vector<std::string> kennzahlen, felder;
    for (std::size_t i = 0; i < daten.anzahl; ++i) {
      const FeldDataContainer& zeile = *daten.felder[i];
      // A new sort id opens a new block and both lists start over. A form whose rows were split
      // would be entered twice in formulare and fail the comparison after the loop.
      if (formulare.empty() || formulare.back() != zeile.sortId) {
        formulare.push_back(zeile.sortId);
        kennzahlen.clear();
        felder.clear();
      }
      if (istKennzahl(zeile.feldkennung)) {
        EXPECT_TRUE(felder.empty()) << zeile.feldkennung << " after the address fields";
        if (!kennzahlen.empty()) {
          // Strictly less, so a Kennzahl stored twice in a form fails as well.
          EXPECT_LT(kennzahlen.back(), zeile.feldkennung);
        }
        kennzahlen.push_back(zeile.feldkennung);
      } else {
        felder.push_back(zeile.feldkennung);
      }
      // True on the last row of a block. The end test comes first, so that felder[i + 1] is not
      // read past the year's rows.
      if (i + 1 == daten.anzahl || daten.felder[i + 1]->sortId != zeile.sortId) {
        if (adressen.empty()) adressen = felder;
        EXPECT_EQ(adressen, felder);
      }
    }
    EXPECT_EQ((std::vector<std::uint32_t>{57001, 58001}), formulare);
  }
  // Guards the fixed indexes below, the highest of which is 54.
  ASSERT_EQ(55u, adressen.size());
  EXPECT_EQ("BERATER_ANSCHRIFTEN_ZUSATZ", adressen.front());
  EXPECT_EQ("BERATER_VORNAME", adressen[18]);
  EXPECT_EQ("DATENLIEFERANT_EMAIL", adressen[19]);
  EXPECT_EQ("SATZ_4_STEUERNUMMER", adressen[35]);
  EXPECT_EQ("UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", adressen[36]);
  EXPECT_EQ("UNTERNEHMER_VORNAME", adressen.back());
  // The 19 BERATER_ fields at 0 to 18 and the 19 UNTERNEHMER_ fields at 36 to 54 must match name
  // by name; the 17 between them make up the 55.
  for (std::size_t i = 0; i < 19; ++i) {
    EXPECT_EQ("UNTERNEHMER_" + adressen[i].substr(8), adressen[36 + i]);  // "BERATER_" replaced
  }
}

// The look-ups halve each year's name order: it must hold the year's rows,
// sorted by Feldkennung, the rows of one Feldkennung in row order.
TEST_F(FeldTabelleTest, NameOrderHoldsTheYearsRowsSorted) {
  for (std::size_t j = 0; j < kFeldJahreAnzahl; ++j) {
    const FeldJahrDataContainer& jahr = kFeldJahre[j];
    SCOPED_TRACE(jahr.jahr);
    std::vector<const FeldDataContainer*> erwartet(jahr.felder, jahr.felder + jahr.anzahl);
    // Must be the stable sort: the two "09" rows compare equal, and a plain sort could put 58001
    // before 57001.
    std::stable_sort(erwartet.begin(), erwartet.end(),
                     [](const FeldDataContainer* a, const FeldDataContainer* b) {
                       return std::string(a->feldkennung) < std::string(b->feldkennung);
                     });
    const std::vector<const FeldDataContainer*> nachName(jahr.nachName,
                                                         jahr.nachName + jahr.anzahl);
    // Compares pointers, so nachName has to refer to the very same rows as felder; rows with equal
    // contents would not do.
    EXPECT_EQ(erwartet, nachName);
  }
}

TEST_F(FeldTabelleTest, FindsTheFormsOfFields) {
  // Covers a field on both forms, a set given out of order, fields that come with a later year
  // ("21" in 2010, "68" in 2011), unknown names, a name in the wrong case, the years just outside
  // 2008 to 2013, and an empty set.
  const struct {
    int jahr;
    std::set<std::string> felder;
    Paare erwartet;
  } kFaelle[] = {
      {2008, {"09"}, {{"09", 57001}, {"09", 58001}}},
      {2008, {"38", "22"}, {{"22", 58001}, {"38", 57001}}},
      {2009, {"21"}, {}},
      {2010, {"21"}, {{"21", 58001}}},
      {2010, {"68"}, {}},
      {2011, {"68"}, {{"68", 58001}}},
      {2011,
       {"78", "79", "46", "47"},
       {{"46", 58001}, {"47", 58001}, {"78", 58001}, {"79", 58001}}},
      {2013, {"SATZ_4_LFNR"}, {{"SATZ_4_LFNR", 57001}, {"SATZ_4_LFNR", 58001}}},
      {2008,
       {"99", "BERATER_ORT", "berater_ort"},
       {{"BERATER_ORT", 57001}, {"BERATER_ORT", 58001}}},
      {2014, {"09"}, {}},
      {2007, {"09", "BERATER_ORT"}, {}},
      {2008, {}, {}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.jahr);
    EXPECT_EQ(f.erwartet, tabelle_.findVordruckSortIdByFeldkennung(jahr(f.jahr), f.felder));
  }
}

TEST_F(FeldTabelleTest, ListsTheFieldsOfAFormAscending) {
  const std::vector<std::string> felder =
      tabelle_.findFelderByJahrAndVordruckIndex(jahr(2008), hostFormular(57001));
  // Has to hold before begin() + 6 is formed below.
  ASSERT_EQ(60u, felder.size());
  // Digits sort before letters byte-wise, so the five Kennzahlen lead.
  EXPECT_EQ((std::vector<std::string>{"09", "10", "26", "29", "38", "BERATER_ANSCHRIFTEN_ZUSATZ"}),
            std::vector<std::string>(felder.begin(), felder.begin() + 6));
  EXPECT_TRUE(std::is_sorted(felder.begin(), felder.end()));
  EXPECT_EQ("UNTERNEHMER_VORNAME", felder.back());
  EXPECT_TRUE(tabelle_.findFelderByJahrAndVordruckIndex(jahr(2008), hostFormular(12345)).empty());
  EXPECT_TRUE(tabelle_.findFelderByJahrAndVordruckIndex(jahr(2014), hostFormular(57001)).empty());
}

TEST_F(FeldTabelleTest, FindsFieldRecordsOfRequestedPairs) {
  // Six pairs leave two records: "21" is not on 57001 in 2010, "38" is not on 58001, "XX" is
  // unknown, and the repeated BERATER_ORT falls on the same key.
  const auto felder = tabelle_.findFelderByJahrAndFeldkennungen(jahr(2010), {{"21", 58001},
                                                                             {"21", 57001},
                                                                             {"BERATER_ORT", 57001},
                                                                             {"38", 58001},
                                                                             {"BERATER_ORT", 57001},
                                                                             {"XX", 58001}});
  ASSERT_EQ(2u, felder.size());
  // The key takes the year as text; at() throws if the record is missing.
  const Feld& kz21 = felder.at(FeldJahrKey("2010", "21"));
  EXPECT_EQ("2010", kz21.getJahr());
  EXPECT_EQ(58001u, kz21.getSortId());
  EXPECT_EQ(57001u, felder.at(FeldJahrKey("2010", "BERATER_ORT")).getSortId());
  EXPECT_TRUE(tabelle_.findFelderByJahrAndFeldkennungen(jahr(2014), {{"09", 57001}}).empty());
}

// The index is process-wide; another table must not add its rows again.
TEST_F(FeldTabelleTest, FurtherTablesShareTheIndexConcurrently) {
  // Counted up by four threads at once, hence atomic.
  std::atomic<int> fehler{0};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t) {
    faeden.emplace_back([&fehler] {
      // Built inside the thread, so that construction overlaps with the other threads' queries
      // too.
      const FeldTabelle weitere;
      const Paare erwartet = {{"09", 57001}, {"09", 58001}};
      for (int i = 0; i < 50; ++i) {
        if (weitere.findVordruckSortIdByFeldkennung(jahr(2008), {"09"}) != erwartet) ++fehler;
      }
    });
  }
  // The threads refer to fehler, so they must end before it is read and goes out of scope.
  for (auto& f : faeden) f.join();
  EXPECT_EQ(0, fehler.load());
  EXPECT_EQ(2u, tabelle_.findVordruckSortIdByFeldkennung(jahr(2008), {"09"}).size());
}

TEST(FeldTabelleProtokollTest, WritesItsTraceLines) {
  std::vector<std::string> zeilen;
  {
    tavo::tools::LogMitschnitt mitschnitt({"tavodata.tavo.master.data.impl.FeldTabelle"});
    {
      // The inner block destroys the table while the capture is still running; otherwise the two
      // destructor lines would be missing from the texts.
      const FeldTabelle tabelle;
      tabelle.findVordruckSortIdByFeldkennung(jahr(2008), {"09"});
      // An unknown year still writes its entry and exit lines.
      tabelle.findFelderByJahrAndVordruckIndex(jahr(2014), hostFormular(57001));
      // Adds nothing to the expected lines, which pins that this query stays silent.
      tabelle.findFelderByJahrAndFeldkennungen(jahr(2008), {{"09", 57001}});
    }
    zeilen = mitschnitt.texte();
  }
  const std::vector<std::string> erwartet = {
      "Konstruktor Einstieg >>FeldTabelle()<< {{",
      "}} Konstruktor Ausstieg >>FeldTabelle()<<",
      "Einstieg >>findVordruckSortIdByFeldkennung<< {{",
      "}} Ausstieg >>findVordruckSortIdByFeldkennung<<",
      "Einstieg >>findFelderByJahrAndVordruckIndex<< {{",
      "}} Ausstieg >>findFelderByJahrAndVordruckIndex<<",
      "Destruktor Einsteig >>FeldTabelle()<< {{",
      "}} Destruktor Ausstieg >>FeldTabelle()<<",
  };
  EXPECT_EQ(erwartet, zeilen);
}

}  // namespace
}  // namespace plausa
