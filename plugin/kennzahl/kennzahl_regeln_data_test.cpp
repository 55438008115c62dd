#include "kennzahl/kennzahl_regeln_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace plausa {
namespace {

bool aktiv(const KennzahlDefinition& d) { return d.status[0] == '\0'; }

TEST(KennzahlTabelleTest, HoldsOneRecordPerNumberInAscendingOrder) {
  ASSERT_EQ(100u, std::size(kennzahlDefinitionen));
  for (int n = 0; n < 100; ++n) EXPECT_EQ(n, kennzahlDefinitionen[n].kennzahl);
}

// What the checks rely on in every record; a slip in the rule source shows
// here rather than as a strange finding.
TEST(KennzahlTabelleTest, RecordsAreConsistent) {
  for (const KennzahlDefinition& d : kennzahlDefinitionen) {
    SCOPED_TRACE(d.kennzahl);
    const std::string status = d.status;
    if (!aktiv(d)) {
      // Reserved or unused numbers carry no rules.
      EXPECT_TRUE(status == "R" || status == "N");
      EXPECT_EQ(0, d.gueltigAb + d.gueltigBis + d.merkmal1 + d.merkmal2 + d.nachkommastellen +
                       d.minStellen + d.maxStellen + d.pflicht + d.sonderregel);
      EXPECT_STREQ("", d.typ);
      EXPECT_STREQ("", d.maxWert);
      continue;
    }
    EXPECT_LE(2002, d.gueltigAb);
    EXPECT_LE(d.gueltigAb, d.gueltigBis);
    EXPECT_LE(d.gueltigBis, 2099);
    EXPECT_TRUE(std::strcmp(d.typ, "N") == 0 || std::strcmp(d.typ, "C") == 0);
    EXPECT_LE(d.merkmal1, 1);
    EXPECT_LE(d.merkmal2, 1);
    EXPECT_LE(d.pflicht, 1);
    EXPECT_TRUE(d.sonderregel == 0 || d.sonderregel == 5 || d.sonderregel == 12 ||
                d.sonderregel == 13);
    // Whole euros or euros and cents; a cent amount has at least three digits.
    EXPECT_TRUE(d.nachkommastellen == 0 || d.nachkommastellen == 2);
    EXPECT_EQ(d.nachkommastellen == 2 ? 3 : d.minStellen, d.minStellen);
    EXPECT_LE(1, d.minStellen);
    EXPECT_LE(d.minStellen, d.maxStellen);
    const std::string maxWert = d.maxWert;
    ASSERT_FALSE(maxWert.empty());
    EXPECT_EQ(std::string::npos, maxWert.find_first_not_of("-0123456789"));
  }
}

// The two Kennzahlen of a pair are in force in the same years; the base is in
// whole euros, the tax in euros and cents.
TEST(KennzahlTabelleTest, PairsAreActiveTogether) {
  for (int i = 0; i < kennzahlPaarAnzahl; ++i) {
    const KennzahlDefinition& basis = kennzahlDefinitionen[kennzahlPaare[i].bemessungsgrundlage];
    const KennzahlDefinition& steuer = kennzahlDefinitionen[kennzahlPaare[i].steuer];
    SCOPED_TRACE(basis.kennzahl);
    EXPECT_TRUE(aktiv(basis));
    EXPECT_TRUE(aktiv(steuer));
    EXPECT_EQ(basis.gueltigAb, steuer.gueltigAb);
    EXPECT_EQ(basis.gueltigBis, steuer.gueltigBis);
    EXPECT_EQ(0, basis.nachkommastellen);
    EXPECT_EQ(2, steuer.nachkommastellen);
  }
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
