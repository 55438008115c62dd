/*
 * Checks the year table through its public look-ups, first broadly and then by example. One test
 * walks each month from 2008 to the last host year for unique Kennzahlen, line order and a few
 * required rows; the other pins single rows around changes between years, and the texts and flags
 * of some.
 */
#include "tavo/regeln/jahres_tabelle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tavo {
namespace regeln {
namespace {

TEST(JahresTabelleTest, EveryMonthHasItsFormAndOneRowPerKennzahl) {
  for (int jahr = 2008; jahr <= kLetztesHostJahr; ++jahr) {
    for (int monat = 1; monat <= 12; ++monat) {
      // Year and month become one number, so July 2020 is 202007.
      const int jm = jahr * 100 + monat;
      SCOPED_TRACE(jm);
      const auto zeilen = getJahresZeilen(58, jm);
      for (std::size_t i = 0; i < zeilen.size(); ++i) {
        // Each pair is compared, not just neighbours, because the list is sorted by line first: a
        // repeated Kennzahl on another line need not be adjacent.
        for (std::size_t k = i + 1; k < zeilen.size(); ++k) {
          EXPECT_STRNE(zeilen[i]->kz, zeilen[k]->kz);
        }
        if (i > 0 && jahr >= kErstesHostJahr) {
          // Equal lines are allowed, since a base and its tax share one.
          EXPECT_LE(zeilen[i - 1]->zeile, zeilen[i]->zeile);  // the form's order
        }
      }
      if (jahr >= kErstesHostJahr) {
        // Fatal on purpose: the next line dereferences the same look-up.
        ASSERT_NE(nullptr, findeJahresZeile(58, jm, "83"));
        EXPECT_EQ(Rechnung::kErgebnis, findeJahresZeile(58, jm, "83")->rechnung);
        EXPECT_NE(nullptr, findeJahresZeile(58, jm, "09"));
        EXPECT_NE(nullptr, findeJahresZeile(57, jm, "38"));
      } else {
        EXPECT_EQ(nullptr, findeJahresZeile(58, jm, "83"));  // only the computed lines
        // at() throws on an empty list, so a month without rows fails here instead of reading out
        // of bounds.
        EXPECT_EQ(Sicherheit::kFeldtabelle, zeilen.at(0)->sicherheit);
      }
    }
  }
  // Months just outside the covered years give an empty list, not the nearest year's rows.
  EXPECT_TRUE(getJahresZeilen(58, 202701).empty());
  EXPECT_TRUE(getJahresZeilen(58, 200712).empty());
}

TEST(JahresTabelleTest, RowsOfTheYearsChanges) {
  const struct {
    int jahrMonat;
    const char* kz;
    bool da;
    int zeile;
    bool abgeleitet;
  } kFaelle[] = {
      {201812, "68", true, 39, false},  {201901, "68", false, 0, false},
      {201406, "68", true, 39, true},  // 2014-2017 laid out as 2018
      {202212, "87", false, 0, false},  {202301, "87", true, 14, false},
      {202412, "70", false, 0, false},  {202501, "70", true, 12, false},
      {202512, "23", true, 55, false},  {202601, "23", false, 0, false},
      {202601, "500", true, 55, false}, {202503, "81", true, 13, true},
      {202403, "43", true, 21, true},  // 2026 less one from line 13 on
      {202112, "83", true, 68, true},   {202012, "21", true, 40, true},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::to_string(f.jahrMonat) + " Kz " + f.kz);
    const JahresZeile* z = findeJahresZeile(58, f.jahrMonat, f.kz);
    ASSERT_EQ(f.da, z != nullptr);
    // After the assertion above, null here means the row was expected to be absent.
    if (z == nullptr) continue;
    EXPECT_EQ(f.zeile, z->zeile);
    EXPECT_EQ(f.abgeleitet, z->zeileAbgeleitet);
  }
  // The rate-cut half year: the same Kennzahlen, two rows.
  EXPECT_NE(findeJahresZeile(58, 202006, "35"), findeJahresZeile(58, 202007, "35"));
  EXPECT_NE(nullptr, std::strstr(findeJahresZeile(58, 202007, "35")->text, "16 %"));
  // Bytes of a text, ISO 8859-15.
  EXPECT_EQ(0u, std::string(findeJahresZeile(58, 202601, "83")->text)
                    .rfind("Verbleibende Umsatzsteuer-Vorauszahlung / verbleibender \xDC"
                           "berschuss",
                           0));
  EXPECT_FALSE(findeJahresZeile(58, 202601, "39")->minusErlaubt);
  EXPECT_TRUE(findeJahresZeile(58, 202601, "64")->minusErlaubt);
  EXPECT_STREQ("abgeleitet", getSicherheitText(Sicherheit::kAbgeleitet));
}

}  // namespace
}  // namespace regeln
}  // namespace tavo
