/*
 * Checks the state table first and then the look-ups built on it. The table test sends each
 * record's number through the constructor, which ties the raw data to the class. The later tests
 * pin single look-ups, the different answers for unknown keys, and comparison by number alone.
 */
#include "domain/bundesland.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "domain/bundesland_data.h"

namespace tavo {
namespace pluginbasis {
namespace common {
namespace {

TEST(BundeslandTest, TableHasOneRecordPerLandesnummer) {
  ASSERT_EQ(23u, kBundeslandTabelleGroesse);
  std::set<int> landesnummern;
  std::set<int> nummern;
  for (std::size_t i = 0; i < kBundeslandTabelleGroesse; ++i) {
    const BundeslandEintrag& e = kBundeslandTabelle[i];
    // insert returns false in `second` for a value already in the set, so a repeated Landesnummer
    // fails and is named.
    EXPECT_TRUE(landesnummern.insert(e.landesnummer).second) << e.landesnummer;
    nummern.insert(e.nummer);
    EXPECT_EQ(2u, std::string(e.kuerzel).size()) << e.name;
    // Records of one state agree in name and abbreviation.
    const Bundesland land(e.nummer);
    // The constructor takes the first record of a nummer, so for Landesnummer 56 this compares its
    // texts with those of record 51.
    EXPECT_EQ(e.name, land.getName());
    EXPECT_EQ(e.kuerzel, land.getKuerzel());
  }
  // State 10 has six records, state 2 has two and the other 15 numbers one each, 23 in all. With
  // 17 distinct values from 0 to 16, no number is left out.
  EXPECT_EQ(17u, nummern.size());  // 16 states and the federal office
  EXPECT_EQ(0, *nummern.begin());
  EXPECT_EQ(16, *nummern.rbegin());
}

TEST(BundeslandTest, FindsTheStateOfALandesnummer) {
  const struct {
    int landesnummer;
    int nummer;
    const char* name;
    const char* kuerzel;
  } kFaelle[] = {
      {28, 1, "Baden-Wuertemberg", "BW"},
      {91, 2, "Bayern", "BY"},
      {92, 2, "Bayern", "BY"},
      {55, 10, "Nordrhein-Westfalen", "NW"},
      {41, 16, "Thueringen", "TH"},
      {5, 0, "Bundesamt fuer Finanzen", "BF"},
      // Unknown Landesnummern give the federal office.
      {99, 0, "Bundesamt fuer Finanzen", "BF"},
      {0, 0, "Bundesamt fuer Finanzen", "BF"},
      {-28, 0, "Bundesamt fuer Finanzen", "BF"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.landesnummer);
    const Bundesland land = Bundesland::fuerLandesnummer(f.landesnummer);
    EXPECT_EQ(f.nummer, land.getNummer());
    EXPECT_EQ(f.name, land.getName());
    EXPECT_EQ(f.kuerzel, land.getKuerzel());
  }
}

TEST(BundeslandTest, UnknownNumberKeepsItWithEmptyTexts) {
  const Bundesland unbekannt(17);
  EXPECT_EQ(17, unbekannt.getNummer());
  EXPECT_EQ("", unbekannt.getName());
  EXPECT_EQ("", unbekannt.getKuerzel());
  EXPECT_EQ("Bundesamt fuer Finanzen", Bundesland(0).getName());
  EXPECT_EQ("BF", Bundesland(0).getKuerzel());
}

TEST(BundeslandTest, AbbreviationLookups) {
  EXPECT_TRUE(Bundesland::istGueltigesKuerzel("BF"));
  EXPECT_TRUE(Bundesland::istGueltigesKuerzel("NW"));
  EXPECT_FALSE(Bundesland::istGueltigesKuerzel("bw"));
  EXPECT_FALSE(Bundesland::istGueltigesKuerzel("NRW"));
  EXPECT_FALSE(Bundesland::istGueltigesKuerzel("N"));
  EXPECT_FALSE(Bundesland::istGueltigesKuerzel(""));
  EXPECT_EQ("BW", Bundesland::kuerzelFuerLandesnummer(28));
  EXPECT_EQ("NW", Bundesland::kuerzelFuerLandesnummer(56));
  // 12 is a nummer but no Landesnummer, so a look-up by the wrong key would answer "SL" here.
  EXPECT_EQ("", Bundesland::kuerzelFuerLandesnummer(12));
}

TEST(BundeslandTest, EqualityAndCopiesUseTheNumber) {
  // Two different records of state 10.
  const Bundesland a = Bundesland::fuerLandesnummer(51);
  const Bundesland b = Bundesland::fuerLandesnummer(56);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == 10);
  EXPECT_FALSE(a == 9);
  EXPECT_TRUE(a != Bundesland(9));

  // Starts with empty texts, so the assignment must bring over the texts as well as the number.
  Bundesland kopie(17);
  kopie = a;
  EXPECT_EQ(10, kopie.getNummer());
  EXPECT_EQ("Nordrhein-Westfalen", kopie.getName());
  EXPECT_EQ("NW", kopie.getKuerzel());
}

}  // namespace
}  // namespace common
}  // namespace pluginbasis
}  // namespace tavo
