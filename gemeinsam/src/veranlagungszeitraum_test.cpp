/*
 * Checks the period class through its constructors and getters, and the parser directly where the
 * text of an exception matters. Most tests run a table of inputs against expected fields, with the
 * input as trace so that a failure names its row. Failed parses are checked as closely as good
 * ones, because the fields read before the fault are part of the expected result.
 */
#include "gemeinsam/veranlagungszeitraum.h"

#include <gtest/gtest.h>

#include <string>

#include "gemeinsam/ungueltiges_format.h"
#include "gemeinsam/zeitraum_parser.h"

namespace {

// Rows fill this by position, so the order of the members matters: art comes before quartal. The
// kinds appear as plain numbers: 0 whole year, 1 day, 2 month, 3 quarter, 6 for the codes 51 to
// 54, and -1 when the parse never got as far as choosing one.
struct Erwartet {
  int jahr;
  int monat;
  int tag;
  int art;
  int quartal;
  bool ungueltig;
};

// Uses EXPECT rather than ASSERT, so one run shows every field that differs. Failures are reported
// at these lines, which is why the loops set a trace first.
void expectZeitraum(const Erwartet& e, const Veranlagungszeitraum& vz) {
  EXPECT_EQ(e.jahr, vz.getJahr());
  EXPECT_EQ(e.monat, vz.getMonat());
  EXPECT_EQ(e.tag, vz.getTag());
  EXPECT_EQ(e.art, vz.getArt());
  EXPECT_EQ(e.quartal, vz.getQuartal());
  EXPECT_EQ(e.ungueltig, vz.isUngueltig());
}

TEST(VeranlagungszeitraumTest, DefaultIsEmpty) {
  const Veranlagungszeitraum vz;
  expectZeitraum({0, 0, 0, -1, -1, false}, vz);
  EXPECT_EQ("", vz.getWert());
}

// Year 0 is padded to "0000", read as 0 and moved to 2000; 150 becomes 2150 by the same addition.
// 1000 is the smallest year left as it is, since 1000 / 1000 is no longer 0.
TEST(VeranlagungszeitraumTest, BuildsFromYearAndNormalisesIt) {
  const struct {
    int jahr;
    const char* wert;
    Erwartet e;
  } kFaelle[] = {
      {2011, "2011", {2011, 0, 0, 0, -1, false}},
      {98, "98", {1998, 0, 0, 0, -1, false}},
      {99, "99", {1999, 0, 0, 0, -1, false}},
      {97, "97", {2097, 0, 0, 0, -1, false}},
      {0, "0", {2000, 0, 0, 0, -1, false}},
      {5, "5", {2005, 0, 0, 0, -1, false}},
      {150, "150", {2150, 0, 0, 0, -1, false}},
      {1000, "1000", {1000, 0, 0, 0, -1, false}},
      // Too long for the format: the length test fails before anything is set.
      {20111, "20111", {0, 0, 0, -1, -1, true}},
      // The minus sign stays in front of the zeros, so the text is too long.
      {-5, "-5", {0, 0, 0, -1, -1, true}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.jahr);
    const Veranlagungszeitraum vz(f.jahr, "YYYY");
    expectZeitraum(f.e, vz);
    // The stored text is the number as given, without the padding: "98" and not "0098".
    EXPECT_EQ(f.wert, vz.getWert());
  }
}

// The rows reach each branch of the classification. For 201145 the month formula gives (45 - 1) /
// 3 + 41 = 55, and for 20111901 it gives (19 - 1) / 3 + 41 = 47, so quartal can leave the range 41
// to 44.
TEST(VeranlagungszeitraumTest, ClassifiesPeriodStrings) {
  const struct {
    const char* periode;
    const char* format;
    Erwartet e;
  } kFaelle[] = {
      {"201101", "YYYYZZ", {2011, 1, 0, 2, 41, false}},
      {"201112", "YYYYZZ", {2011, 12, 0, 2, 44, false}},
      {"201143", "YYYYZZ", {2011, 43, 0, 3, 43, false}},
      {"201119", "YYYYZZ", {2011, 19, 0, 0, -1, false}},
      {"201100", "YYYYZZ", {2011, 0, 0, 0, -1, false}},
      {"201153", "YYYYZZ", {2011, 53, 0, 6, 43, false}},
      {"201145", "YYYYZZ", {2011, 45, 0, 2, 55, false}},  // any other code is a month
      {"2011-05", "YYYY-MM", {2011, 5, 0, 2, 42, false}},
      {"11\\07", "YY\\MM", {2011, 7, 0, 2, 43, false}},
      {"2011/08/15", "YYYY/MM/TT", {2011, 8, 15, 1, 43, false}},
      // A day wins over the whole-year codes; month 0 lies in the first quarter.
      {"20111901", "YYYYZZTT", {2011, 19, 1, 1, 47, false}},
      {"20110001", "YYYYZZTT", {2011, 0, 1, 1, 41, false}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.periode);
    const Veranlagungszeitraum vz(std::string(f.periode), f.format);
    expectZeitraum(f.e, vz);
    EXPECT_EQ(f.periode, vz.getWert());
  }
}

// Kind and quarter stay -1 in these rows because they are derived only after the last character.
// In the row of nines the tenth digit is refused, since 999999999 is above the limit of 214748363,
// and the year keeps the nine digits before it.
TEST(VeranlagungszeitraumTest, FailedParseKeepsWhatWasRead) {
  const struct {
    const char* periode;
    const char* format;
    Erwartet e;
  } kFaelle[] = {
      {"2011/05", "YYYY-MM", {2011, 0, 0, -1, -1, true}},  // wrong separator
      {"2011x5", "YYYYMM", {2011, 0, 0, -1, -1, true}},    // not a digit
      {"20115", "YYYYMM", {0, 0, 0, -1, -1, true}},        // length
      {"201105", "YYYYQQ", {2011, 0, 0, -1, -1, true}},    // unknown format letter
      {"2011", nullptr, {0, 0, 0, -1, -1, true}},
      // Digits beyond the int range of a field.
      {"99999999999", "YYYYYYYYYYY", {999999999, 0, 0, -1, -1, true}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.periode);
    expectZeitraum(f.e, Veranlagungszeitraum(std::string(f.periode), f.format));
  }
  // The constructor taking a number has its own null test, needed before strlen measures the
  // format. In the twelve-letter case below, the leading zeros keep the year at 0, so the range
  // test does not trigger.
  EXPECT_TRUE(Veranlagungszeitraum(2011, nullptr).isUngueltig());
  // Long formats take padded years.
  expectZeitraum({2011, 0, 0, 0, -1, false}, Veranlagungszeitraum(2011, "YYYYYYYYYYYY"));
}

// Calls parseZeitraum itself, because the class catches the exception and keeps only the flag.
// Positions in the messages count from 0, so the slash in "2011/05" is at position 4.
TEST(VeranlagungszeitraumTest, ParseNamesTheFirstFault) {
  const struct {
    const char* periode;
    const char* format;
    const char* meldung;
  } kFaelle[] = {
      {"20115", "YYYYMM",
       "Ung\xFC"
       "ltige String L\xE4"
       "nge"},
      {"2011/05", "YYYY-MM",
       "Angegebener Zeitraumstring entspricht nicht dem erwarteten Format. An Position 4 wird "
       "das Trennzeichen - erwartet."},
      {"11-07", "YY\\MM",
       "Angegebener Zeitraumstring entspricht nicht dem erwarteten Format. An Position 2 wird "
       "das Trennzeichen \\ erwartet."},
      {"2011x5", "YYYYMM", "Zeitraum nicht numerisch."},
      {"2011 5", "YYYYMM", "Zeitraum nicht numerisch."},
      // Under a letter the format does not know, a non-digit is reported first.
      {"2011xx", "YYYYQQ", "Zeitraum nicht numerisch."},
      {"201105", "YYYYQQ",
       "Ung\xFC"
       "ltige Formatangabe: YYYYQQ Zeichen Q nicht erlaubt in Formatangabe!"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.periode);
    // Made anew for each row, because the parser appends digits to the values it finds.
    plausa::ZeitraumFelder felder;
    try {
      plausa::parseZeitraum(f.periode, f.format, felder);
      // Without this line a row that parses without a fault would pass unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const plausa::UngueltigesFormat& e) {
      EXPECT_EQ(f.meldung, std::string(e.what()));
    }
  }
}

TEST(VeranlagungszeitraumTest, ComparesByYearQuarterMonthDay) {
  const Veranlagungszeitraum j2011(2011, "YYYY");
  EXPECT_EQ(0, j2011.compare(Veranlagungszeitraum(2011, "YYYY")));
  EXPECT_EQ(-1, Veranlagungszeitraum(2010, "YYYY").compare(j2011));
  EXPECT_EQ(1, j2011.compare(Veranlagungszeitraum(2010, "YYYY")));

  // Quarter before month: March (41) before quarter code 42 whatever the
  // month value.
  const Veranlagungszeitraum maerz(std::string("201103"), "YYYYZZ");
  // Here both monat and quartal are 42, whereas March has monat 3 and quartal 41.
  const Veranlagungszeitraum q2(std::string("201142"), "YYYYZZ");
  EXPECT_EQ(-1, maerz.compare(q2));
  EXPECT_EQ(1, q2.compare(maerz));
  // A year without quarter (-1) comes before its months.
  EXPECT_EQ(-1, j2011.compare(maerz));

  // The two days agree in year, quarter and month, so the comparison has to reach its fourth and
  // last field.
  const Veranlagungszeitraum tag1(std::string("20110301"), "YYYYMMTT");
  const Veranlagungszeitraum tag2(std::string("20110302"), "YYYYMMTT");
  EXPECT_EQ(-1, tag1.compare(tag2));

  // Kind, text and validity take no part.
  EXPECT_EQ(0, Veranlagungszeitraum(std::string("201119"), "YYYYZZ")
                   .compare(Veranlagungszeitraum(std::string("2011-19"), "YYYY-ZZ")));
}

TEST(VeranlagungszeitraumTest, CopiesAndAnswersItself) {
  const Veranlagungszeitraum original(std::string("201143"), "YYYYZZ");
  Veranlagungszeitraum kopie(original);
  EXPECT_EQ(0, kopie.compare(original));
  EXPECT_EQ(original.getWert(), kopie.getWert());
  EXPECT_EQ(original.getArt(), kopie.getArt());

  // Starts as an invalid period, five digits under a four-letter format, so the assignment must
  // also clear the flag and replace the kind and quarter of -1.
  Veranlagungszeitraum zugewiesen(20111, "YYYY");
  zugewiesen = original;
  expectZeitraum({2011, 43, 0, 3, 43, false}, zugewiesen);
  EXPECT_EQ("201143", zugewiesen.getWert());

  // Comparing addresses shows that both the const and the non-const call through the interface
  // answer with the object itself and not with a copy.
  tavo::tavoplugin::iface::IVeranlagungszeitraum& schnittstelle = kopie;
  EXPECT_EQ(&kopie, &schnittstelle.getVeranlagungszeitraum());
  const auto& konstant = static_cast<const tavo::tavoplugin::iface::IVeranlagungszeitraum&>(kopie);
  EXPECT_EQ(&kopie, &konstant.getVeranlagungszeitraum());
}

}  // namespace
