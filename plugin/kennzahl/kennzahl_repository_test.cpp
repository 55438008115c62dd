/*
 * Checks KennzahlRepository against the compiled-in records: look-up by copy and by pointer, value
 * bounds, mandatory sets per year, and copying. The expectations quote figures from the rule
 * tables, so a change to a record such as 9, 39 or 83 has to be repeated here. Each test builds
 * its own repository over the shared constant tables.
 */
#include "kennzahl/kennzahl_repository.h"

#include <gtest/gtest.h>

#include <bitset>
#include <vector>

#include "gemeinsam/text.h"

namespace plausa {
namespace {

// The numbers come out ascending, so the result compares directly with a literal list, and a
// failure prints numbers instead of bits.
std::vector<int> gesetzteBits(const std::bitset<100>& bits) {
  std::vector<int> n;
  for (int i = 0; i < 100; ++i) {
    if (bits.test(i)) n.push_back(i);
  }
  return n;
}

TEST(KennzahlRepositoryTest, LookUpOfUnknownNumbersLeavesTheRecordAlone) {
  const KennzahlRepository repository;
  for (int kennzahl : {100, -1, 12345}) {
    SCOPED_TRACE(kennzahl);
    KennzahlMetaData meta;
    // Marker values: had the record been reset or partly filled before the -1 was returned, they
    // would be gone.
    meta.setMaxWert("unveraendert");
    meta.setSonderregel(7);
    EXPECT_EQ(-1, repository.getKennzahlMetaData(kennzahl, meta));
    EXPECT_EQ("unveraendert", meta.getMaxWert());
    EXPECT_EQ(7, meta.sonderregel);
  }
}

TEST(KennzahlRepositoryTest, LookUpCopiesEveryColumn) {
  const KennzahlRepository repository;
  KennzahlMetaData meta;
  ASSERT_EQ(0, repository.getKennzahlMetaData(9, meta));
  EXPECT_EQ(9, meta.kennzahl);
  EXPECT_EQ("-1", meta.getMaxWert());
  EXPECT_EQ(5, meta.minStellen);
  EXPECT_EQ(95, meta.maxStellen);
  EXPECT_TRUE(meta.pflicht);
  EXPECT_FALSE(meta.inaktiv);
  EXPECT_EQ(12, meta.sonderregel);
  EXPECT_EQ(2002, meta.gueltigAb);
  EXPECT_EQ(2099, meta.gueltigBis);
  EXPECT_EQ(1, meta.merkmal1);

  // `meta` still holds record 9 here. merkmal1 must fall from 1 to 0 and pflicht from true to
  // false, so a copy that skipped zero or false columns would fail.
  ASSERT_EQ(0, repository.getKennzahlMetaData(39, meta));
  EXPECT_EQ(0, meta.merkmal1);
  EXPECT_EQ(1, meta.merkmal2);
  EXPECT_EQ(2, meta.nachkommastellen);
  EXPECT_EQ("9999999999999", meta.getMaxWert());
  EXPECT_FALSE(meta.pflicht);

  // An inactive number is still found: the result is 0, not -1, and callers must read `inaktiv`
  // themselves.
  for (int ohneRegeln : {1, 15}) {
    SCOPED_TRACE(ohneRegeln);
    KennzahlMetaData frisch;
    ASSERT_EQ(0, repository.getKennzahlMetaData(ohneRegeln, frisch));
    EXPECT_TRUE(frisch.inaktiv);
    EXPECT_EQ("", frisch.getMaxWert());
    EXPECT_EQ(0, frisch.sonderregel);
  }
}

// The record found without a copy and its bound, worked out once, say what the
// copied record says, for every number and around the table.
TEST(KennzahlRepositoryTest, RecordAndBoundAgreeWithTheCopiedRecord) {
  const KennzahlRepository repository;
  for (int kennzahl = -2; kennzahl < 102; ++kennzahl) {
    SCOPED_TRACE(kennzahl);
    KennzahlMetaData meta;
    const KennzahlDefinition* d = repository.finde(kennzahl);
    ASSERT_EQ(repository.getKennzahlMetaData(kennzahl, meta) == 0, d != nullptr);
    if (d == nullptr) continue;
    EXPECT_EQ(kennzahl, d->kennzahl);
    EXPECT_EQ(meta.sonderregel, d->sonderregel);
    EXPECT_EQ(meta.maxWert.empty() ? 0 : util::toInt64(meta.maxWert), repository.getObergrenze(*d));
  }
  KennzahlDefinition fremd = *repository.finde(39);  // not one of the table's records
  EXPECT_EQ(9999999999999, repository.getObergrenze(fremd));
  // Emptying the text in place keeps the address, so a bound remembered from the call before would
  // still give 9999999999999.
  fremd.maxWert[0] = '\0';
  EXPECT_EQ(0, repository.getObergrenze(fremd));
}

TEST(KennzahlRepositoryTest, MandatorySetDependsOnTheYear) {
  const KennzahlRepository repository;
  // 2002 and 2099 both lie inside the range. Year 11 gives nothing: a two-digit year is not
  // completed to 2011.
  const struct {
    int jahr;
    std::vector<int> pflicht;
  } kFaelle[] = {{2001, {}}, {2002, {9, 83}}, {2011, {9, 83}}, {2099, {9, 83}},
                 {2100, {}}, {11, {}},        {1899, {}},      {1900, {}}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.jahr);
    EXPECT_EQ(f.pflicht, gesetzteBits(repository.getPflichtKennzahlenFuerJahr(f.jahr)));
  }
}

TEST(KennzahlRepositoryTest, CopiesKeepTablesAndPairs) {
  const KennzahlRepository original;
  KennzahlRepository kopie(original);
  KennzahlRepository zugewiesen;
  zugewiesen = kopie;
  for (const KennzahlRepository* r :
       std::initializer_list<const KennzahlRepository*>{&original, &kopie, &zugewiesen}) {
    const std::vector<PAAR> paare = r->getPaare();
    // Stops here on a wrong size, since front(), back() and paare[3] need the elements.
    ASSERT_EQ(10u, paare.size());
    EXPECT_EQ(35, paare.front().bemessungsgrundlage);
    EXPECT_EQ(57, paare[3].bemessungsgrundlage);  // although 57/58 ended in 2004
    EXPECT_EQ(58, paare[3].steuer);
    EXPECT_EQ(98, paare.back().steuer);
    KennzahlMetaData meta;
    EXPECT_EQ(0, r->getKennzahlMetaData(83, meta));
  }
}

}  // namespace
}  // namespace plausa
