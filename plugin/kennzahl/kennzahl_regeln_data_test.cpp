#include "kennzahl/kennzahl_regeln_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plausa {
namespace {

// The table written out a second way: the active Kennzahlen grouped by the
// columns they share, so that a slip in one row of the data shows up here.
struct Gruppe {
  std::vector<int> kennzahlen;
  int ab, bis;
  int merkmal1, merkmal2;
  const char* typ;
  const char* maxWert;
  int nachkommastellen, minStellen, maxStellen, pflicht, sonderregel;
};

const char kGross[] = "9999999999999";

// clang-format off
const Gruppe kGruppen[] = {
    {{9}, 2002, 2099, 1, 1, "C", "-1", 0, 5, 95, 1, 12},
    {{10, 26, 29}, 2002, 2099, 0, 0, "N", "1", 0, 1, 1, 0, 12},
    {{22}, 2006, 2099, 0, 0, "N", "1", 0, 1, 1, 0, 0},
    {{35, 41, 42, 43, 44, 48, 49, 76, 77, 86, 91, 93, 94, 95},
                   2002, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{54, 55, 57}, 2002, 2004, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{51}, 2002, 2006, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{45}, 2003, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{52, 60, 73, 84}, 2005, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{81, 89}, 2007, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{21, 46}, 2010, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{68, 78}, 2011, 2099, 1, 1, "N", kGross, 0, 1, 13, 0, 0},
    {{97}, 2002, 2006, 1, 1, "N", kGross, 0, 1, 13, 0, 5},
    {{38}, 2002, 2099, 0, 1, "N", kGross, 0, 1, 13, 0, 13},
    {{36, 59, 61, 62, 63, 64, 65, 66, 67, 69, 80, 96, 98},
                   2002, 2099, 1, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{58}, 2002, 2004, 1, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{53, 74, 85}, 2005, 2099, 1, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{47}, 2010, 2099, 1, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{79}, 2011, 2099, 1, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{39}, 2002, 2099, 0, 1, "N", kGross, 2, 3, 13, 0, 0},
    {{83}, 2002, 2099, 1, 1, "N", kGross, 2, 3, 13, 1, 0},
};
// clang-format on

const std::set<int> kReserviert = {0,  1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 16, 17,
                                   18, 19, 20, 24, 25, 27, 28, 30, 31, 34, 56, 82, 88, 90};
const std::set<int> kNichtBelegt = {15, 23, 32, 33, 37, 40, 50, 70, 71, 72, 75, 87, 92, 99};

TEST(KennzahlTabelleTest, HoldsOneRecordPerNumberInAscendingOrder) {
  ASSERT_EQ(100u, std::size(kennzahlDefinitionen));
  for (int n = 0; n < 100; ++n) EXPECT_EQ(n, kennzahlDefinitionen[n].kennzahl);
}

TEST(KennzahlTabelleTest, NumbersWithoutRulesCarryOnlyTheirStatus) {
  int ohneRegeln = 0;
  for (const KennzahlDefinition& d : kennzahlDefinitionen) {
    SCOPED_TRACE(d.kennzahl);
    const std::string status = d.status;
    if (kReserviert.count(d.kennzahl)) {
      EXPECT_EQ("R", status);
    } else if (kNichtBelegt.count(d.kennzahl)) {
      EXPECT_EQ("N", status);
    } else {
      EXPECT_EQ("", status);
      continue;
    }
    ++ohneRegeln;
    EXPECT_EQ(0, d.gueltigAb + d.gueltigBis + d.merkmal1 + d.merkmal2 + d.nachkommastellen +
                     d.minStellen + d.maxStellen + d.pflicht + d.sonderregel);
    EXPECT_STREQ("", d.typ);
    EXPECT_STREQ("", d.maxWert);
  }
  EXPECT_EQ(43, ohneRegeln);
}

TEST(KennzahlTabelleTest, ActiveRecordsMatchTheirGroup) {
  std::set<int> gesehen;
  for (const Gruppe& g : kGruppen) {
    for (int n : g.kennzahlen) {
      SCOPED_TRACE(n);
      EXPECT_TRUE(gesehen.insert(n).second);
      const KennzahlDefinition& d = kennzahlDefinitionen[n];
      EXPECT_STREQ("", d.status);
      EXPECT_EQ(g.ab, d.gueltigAb);
      EXPECT_EQ(g.bis, d.gueltigBis);
      EXPECT_EQ(g.merkmal1, d.merkmal1);
      EXPECT_EQ(g.merkmal2, d.merkmal2);
      EXPECT_STREQ(g.typ, d.typ);
      EXPECT_STREQ(g.maxWert, d.maxWert);
      EXPECT_EQ(g.nachkommastellen, d.nachkommastellen);
      EXPECT_EQ(g.minStellen, d.minStellen);
      EXPECT_EQ(g.maxStellen, d.maxStellen);
      EXPECT_EQ(g.pflicht, d.pflicht);
      EXPECT_EQ(g.sonderregel, d.sonderregel);
    }
  }
  EXPECT_EQ(57u, gesehen.size());
}

TEST(KennzahlTabelleTest, PairsInTheirOrder) {
  ASSERT_EQ(10, kennzahlPaarAnzahl);
  const int kErwartet[][2] = {{35, 36}, {46, 47}, {52, 53}, {57, 58}, {73, 74},
                              {76, 80}, {78, 79}, {84, 85}, {94, 96}, {95, 98}};
  for (int i = 0; i < kennzahlPaarAnzahl; ++i) {
    EXPECT_EQ(kErwartet[i][0], kennzahlPaare[i].bemessungsgrundlage);
    EXPECT_EQ(kErwartet[i][1], kennzahlPaare[i].steuer);
  }
}

}  // namespace
}  // namespace plausa
