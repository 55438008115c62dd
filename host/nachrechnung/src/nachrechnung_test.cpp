/*
 * Exercises rechne(), which recomputes Kz 83 of an advance return from its fields, and
 * formatiereCent(), which prints cents the German way. The tests share no state: they build a case
 * from (Kennzahl, text) pairs with fallMit(), pass it to rechne(), sometimes with findings the
 * plug-in already made, and inspect the returned Nachrechnung. Totals are compared as whole cents,
 * so there is no rounding in the expectations. Findings are compared as an ordered list of
 * "key@field" strings, which makes a surplus, missing or reordered finding fail as well.
 */
#include "tavo/nachrechnung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tavo {
namespace nachrechnung {
namespace {

using Felder = std::vector<std::pair<std::string, std::string>>;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// The period is four digits of year and two of period code: 01 to 12 for a month, 41 to 44 for a
// quarter. The fourth constructor argument is derived from the year alone, so "201143" gives
// "201101". Fields are added in the order of the list; the default data kind 58 is the one
// rechne() accepts, and 57 serves as the counterexample further down.
TaVoAnmeldeSteuerFall fallMit(const std::string& zeitraum, const Felder& felder, int ufa = 58) {
  TaVoAnmeldeSteuerFall fall(Unterfallart(ufa), Veranlagungszeitraum(zeitraum, "YYYYZZ"), 2801,
                             zeitraum.substr(0, 4) + "01", false);
  for (const auto& f : felder) fall.fuegeFeldHinzu(FeldSchluessel(0, f.first, 1, 1), f.second);
  return fall;
}

// YYYYMM of the last month of a period string ("201143" -> 201109).
int jahrMonatVon(const std::string& zeitraum) {
  // Codes from 41 on are quarters, so 41 becomes month 3 and 44 becomes month 12; smaller codes
  // are taken as the month itself. Nothing is validated here, so pass only codes that exist.
  const int code = std::stoi(zeitraum.substr(4));
  return std::stoi(zeitraum.substr(0, 4)) * 100 + (code >= 41 ? (code - 40) * 3 : code);
}

// An amount in cents as a field holds it: "-1234.05".
std::string centText(std::int64_t c) {
  // The sign is written apart from the digits because integer division drops it for small amounts:
  // -5 / 100 is 0, yet the text must be "-0.05". The ".0" branch pads cents below ten, so 1205
  // becomes "12.05" and not "12.5".
  const std::int64_t b = std::llabs(c);
  return (c < 0 ? "-" : "") + std::to_string(b / 100) + (b % 100 < 10 ? ".0" : ".") +
         std::to_string(b % 100);
}

// Keeps the order in which rechne() reported the findings, so comparing two of these lists also
// checks their order and number.
std::vector<std::string> schluessel(const Nachrechnung& n) {
  std::vector<std::string> s;
  for (const auto& b : n.befunde) s.push_back(b.schluessel + "@" + b.feld);
  return s;
}

// A line is found by its base or by its tax, since some lines have only one of the two. The
// pointer refers into n.posten, so n must outlive it; null means the computation has no such line.
const Posten* postenVon(const Nachrechnung& n, const std::string& kennzahl) {
  for (const auto& p : n.posten) {
    if (kennzahl == p.zeile->basis || kennzahl == p.zeile->steuer) return &p;
  }
  return nullptr;
}

// One case per line of the computation, each line alone in a return; the
// expected total is worked out beside it. Every line of every year's table
// must be exercised by a case of that year.
TEST(NachrechnungTest, EachLineOfEachYearEntersTheTotal) {
  // Both month bounds are inclusive. The first field of a case must be the base or the tax of the
  // line under test, because postenVon() looks the line up by it.
  const struct {
    int von, bis;  // months YYYYMM the line exists in
    Felder felder;
    std::int64_t cent;
  } kFaelle[] = {
      {200801, 201312, {{"81", "1000"}}, 19000},                 // 1000 EUR x 19 % = 190,00
      {200801, 201312, {{"81", "-37"}}, -703},                   // -37 x 19 % = -7,03
      {200801, 201312, {{"86", "1001"}}, 7007},                  // 1001 x 7 % = 70,07
      {200801, 201312, {{"35", "100"}, {"36", "16.00"}}, 1600},  // entered tax 16,00
      {200801, 201312, {{"76", "100"}, {"80", "5.50"}}, 550},    // entered tax 5,50
      {200801, 201312, {{"89", "3"}}, 57},                       // 3 x 19 % = 0,57
      {200801, 201312, {{"93", "3"}}, 21},                       // 3 x 7 % = 0,21
      {200801, 201312, {{"95", "100"}, {"98", "9.00"}}, 900},
      {200801, 201312, {{"94", "20000"}, {"96", "3800.00"}}, 380000},
      {201001, 201312, {{"46", "200"}, {"47", "38.00"}}, 3800},
      {200801, 201312, {{"52", "200"}, {"53", "38.00"}}, 3800},
      {200801, 201312, {{"73", "200"}, {"74", "-1.00"}}, -100},  // sign finding, still summed
      {201107, 201312, {{"78", "200"}, {"79", "38.00"}}, 3800},
      {200801, 201312, {{"84", "200"}, {"85", "38.00"}}, 3800},
      {200801, 201312, {{"66", "12.34"}}, -1234},  // input taxes are deducted
      {200801, 201312, {{"61", "0.01"}}, -1},
      {200801, 201312, {{"62", "100.00"}}, -10000},
      {200801, 201312, {{"67", "-2.50"}}, 250},  // a negative deduction adds
      {200801, 201312, {{"63", "1.00"}}, -100},
      {200801, 201312, {{"64", "7.77"}}, -777},
      {200801, 201312, {{"59", "3.00"}}, -300},
      {200801, 201312, {{"65", "4.00"}}, 400},       // added
      {200801, 201312, {{"69", "0.99"}}, 99},        // added
      {200801, 201312, {{"39", "500.00"}}, -50000},  // special prepayment deducted
  };
  for (int jahr = 2008; jahr <= 2013; ++jahr) {
    // Two months and two quarters, ending in months 1, 7, 3 and 12. In 2011 they fall on both
    // sides of July, when the line of Kz 78 and 79 begins: 01 and 41 skip its case, 07 and 44 run
    // it.
    for (const char* periode : {"01", "07", "41", "44"}) {
      const std::string zeitraum = std::to_string(jahr) + periode;
      const int jahrMonat = jahrMonatVon(zeitraum);
      std::set<std::string> geprueft;
      for (const auto& f : kFaelle) {
        if (jahrMonat < f.von || jahrMonat > f.bis) continue;
        SCOPED_TRACE(zeitraum + " Kz " + f.felder.front().first);
        const Nachrechnung n = rechne(fallMit(zeitraum, f.felder));
        ASSERT_TRUE(n.anwendbar);
        EXPECT_EQ(f.cent, n.berechnetCent);
        // The cases carry no Kz 83, and the result still counts as complete: the flag is about the
        // lines that enter the sum, not about the entered total.
        EXPECT_TRUE(n.vollstaendig);
        const Posten* p = postenVon(n, f.felder.front().first);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(Status::kGenutzt, p->status);
        for (const auto& feld : f.felder) geprueft.insert(feld.first);
      }
      // The check in the other direction: it walks the lines the table has for this month and
      // fails for one that no case above touched. A new table row therefore needs a new entry in
      // kFaelle. One of base or tax is enough, as a line may have just one.
      for (const RechenZeile* z : getRechenZeilen(jahrMonat)) {
        EXPECT_TRUE(geprueft.count(z->basis) + geprueft.count(z->steuer) > 0)
            << zeitraum << ": no case for the line of Kz " << z->basis << z->steuer;
      }
    }
  }
}

// A full return: every line of the year filled, Kz 83 worked out by hand.
//   taxes:  81 10000 x 19 % = 1.900,00   86 2000 x 7 % = 140,00
//           36 160,00   80 27,50   89 3000 x 19 % = 570,00   93 100 x 7 % = 7,00
//           98 32,00   96 3.800,00   53 190,00   74 950,00   85 380,00
//           65 12,34   69 5,66                                  sum 8.174,50
//   deducted: 66 1.234,56  61 570,00  62 300,00  67 1.520,00  63 10,00
//           64 -20,00  59 100,00  39 500,00                     sum 4.214,56
//   Kz 83 = 8.174,50 - 4.214,56 = 3.959,94
//   from 2010 also 47 760,00 (base 46 4000):                    Kz 83 4.719,94
//   from July 2011 also 79 285,00 (base 78 1500):               Kz 83 5.004,94
// Kz 68 (no tax of its own) changes nothing. Tolerance: four computed lines
// with a base, 19 + 7 + 19 + 7 = 52 cents.
Felder volleAnmeldung(int jahrMonat, const std::string& kz83) {
  Felder f = {
      {"09", "12345"}, {"81", "10000"},   {"86", "2000"},    {"35", "1000"},   {"36", "160.00"},
      {"76", "500"},   {"80", "27.50"},   {"89", "3000"},    {"93", "100"},    {"95", "200"},
      {"98", "32.00"}, {"94", "20000"},   {"96", "3800.00"}, {"52", "1000"},   {"53", "190.00"},
      {"73", "5000"},  {"74", "950.00"},  {"84", "2000"},    {"85", "380.00"}, {"65", "12.34"},
      {"69", "5.66"},  {"66", "1234.56"}, {"61", "570.00"},  {"62", "300.00"}, {"67", "1520.00"},
      {"63", "10.00"}, {"64", "-20.00"},  {"59", "100.00"},  {"39", "500.00"}, {"41", "999"}};
  // These fields may be added only from the month their line exists, since a Kennzahl unknown to
  // the period is reported as left out and would spoil the expected empty list. The added taxes
  // raise the total by 760,00 and then 285,00: 395994 + 76000 = 471994, and 471994 + 28500 =
  // 500494.
  if (jahrMonat >= 201001) f.insert(f.end(), {{"46", "4000"}, {"47", "760.00"}});
  if (jahrMonat >= 201107) f.insert(f.end(), {{"68", "7777"}, {"78", "1500"}, {"79", "285.00"}});
  f.push_back({"83", kz83});
  return f;
}

TEST(NachrechnungTest, FullReturnOfEachYearMatchesWithinTheToleranceOnly) {
  const struct {
    const char* zeitraum;
    std::int64_t kz83;
  } kJahre[] = {{"200812", 395994}, {"200941", 395994}, {"201006", 471994}, {"201103", 471994},
                {"201143", 500494}, {"201211", 500494}, {"201344", 500494}};
  for (const auto& j : kJahre) {
    const int jahrMonat = jahrMonatVon(j.zeitraum);
    // Tries both sides of the tolerance in both directions: 52 cents off must pass silently, 53
    // must be reported. The deviation is entered minus computed, so a Kz 83 that is too high gives
    // a positive difference.
    for (const std::int64_t abweichung : {0, 52, -52, 53, -53}) {
      SCOPED_TRACE(std::string(j.zeitraum) + " off by " + std::to_string(abweichung));
      const Nachrechnung n =
          rechne(fallMit(j.zeitraum, volleAnmeldung(jahrMonat, centText(j.kz83 + abweichung))));
      EXPECT_EQ(j.kz83, n.berechnetCent);
      EXPECT_EQ(52, n.toleranzCent);
      ASSERT_TRUE(n.differenzCent.has_value());
      EXPECT_EQ(abweichung, *n.differenzCent);
      if (std::llabs(abweichung) <= 52) {
        // front() on an empty list would be undefined, but gtest evaluates the streamed message
        // only when the expectation fails, and then there is at least one finding.
        EXPECT_TRUE(n.befunde.empty()) << schluessel(n).front();
      } else {
        ASSERT_EQ(std::vector<std::string>{"Rechnung_Kz83_Abweichung@83"}, schluessel(n));
      }
    }
  }
  // 4.720,47 entered less 4.719,94 computed is 0,53, one cent beyond the tolerance, so the message
  // text can be checked with its amounts.
  const Nachrechnung n = rechne(fallMit("201103", volleAnmeldung(201103, "4720.47")));
  ASSERT_EQ(1u, n.befunde.size());
  EXPECT_EQ(
      "Kz 83 (4.720,47 EUR) weicht um 0,53 EUR von der Nachrechnung ab: berechnet "
      "4.719,94 EUR.",
      n.befunde[0].meldung);
}

// For random bases and taxes, the table's total equals a sum written out
// here Kennzahl by Kennzahl.
TEST(NachrechnungTest, TotalEqualsAnIndependentSum) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937_64 zufall(20);
  // Thirteen digits is the longest base that is accepted; a fourteenth would get the value refused
  // and the round would no longer be complete. The sums stay far within 64 bits.
  std::uniform_int_distribution<std::int64_t> euro(-9999999999999, 9999999999999);
  std::uniform_int_distribution<std::int64_t> cent(-99999999999, 99999999999);
  std::bernoulli_distribution da(0.6);
  const std::vector<std::string> kBasen = {"81", "86", "89", "93", "35", "76", "95",
                                           "94", "46", "52", "73", "78", "84"};
  const std::vector<std::string> kBetraege = {"36", "80", "98", "96", "47", "53", "74",
                                              "79", "85", "65", "69", "66", "61", "62",
                                              "67", "63", "64", "59", "39"};
  // The periods sit around the changes of the table: 201106 and 201107 are the last month without
  // and the first month with Kz 78 and 79, and quarter codes are mixed in.
  const char* const kZeitraeume[] = {"200801", "200943", "201012", "201106",
                                     "201107", "201241", "201312"};
  for (int runde = 0; runde < 2000; ++runde) {
    const std::string zeitraum = kZeitraeume[runde % 7];
    const bool ab2010 = jahrMonatVon(zeitraum) >= 201001;
    const bool abJuli2011 = jahrMonatVon(zeitraum) >= 201107;
    std::map<std::string, std::int64_t> w;  // 0 when absent
    Felder felder;
    for (const auto& k : kBasen) {
      if ((k == "46" && !ab2010) || (k == "78" && !abJuli2011) || !da(zufall)) continue;
      w[k] = euro(zufall);
      felder.push_back({k, std::to_string(w[k])});
    }
    for (const auto& k : kBetraege) {
      if ((k == "47" && !ab2010) || (k == "79" && !abJuli2011) || !da(zufall)) continue;
      // Kz 39 is refused when negative, so its random amount is made positive; the other amounts
      // may have either sign.
      w[k] = k == "39" ? std::llabs(cent(zufall)) : cent(zufall);
      felder.push_back({k, centText(w[k])});
    }
    // The total must not depend on the order in which the fields were added.
    std::shuffle(felder.begin(), felder.end(), zufall);
    // Whole euros times a percentage is already cents: 1000 EUR x 19 = 19000 cents = 190,00. Bases
    // with an entered tax, such as Kz 35, are left out on purpose, as only their tax counts.
    // Reading an absent key from the map yields 0, so lines not drawn add nothing.
    const std::int64_t summe =
        19 * (w["81"] + w["89"]) + 7 * (w["86"] + w["93"]) + w["36"] + w["80"] + w["98"] + w["96"] +
        w["47"] + w["53"] + w["74"] + w["79"] + w["85"] + w["65"] + w["69"] -
        (w["66"] + w["61"] + w["62"] + w["67"] + w["63"] + w["64"] + w["59"] + w["39"]);
    const Nachrechnung n = rechne(fallMit(zeitraum, felder));
    ASSERT_TRUE(n.vollstaendig) << runde;
    ASSERT_EQ(summe, n.berechnetCent) << "round " << runde << " " << zeitraum;
  }
}

// The limit is the amount of the base plus 0,99, whatever the sign: -1001,00 against -1000 is too
// high, too. With a base of 0 the limit is 0,99, so 1,00 is too high but has no wrong sign. Sign
// and height are judged separately, which is why -1000 with 1600,00 gives two findings.
TEST(NachrechnungTest, TaxesAgainstTheirBases) {
  const struct {
    Felder felder;
    std::vector<std::string> befunde;
  } kFaelle[] = {
      {{{"35", "1000"}, {"36", "1000.99"}}, {}},  // a base of 1000 stands for up to 1000,99
      {{{"35", "1000"}, {"36", "1001.00"}}, {"Rechnung_Steuer_zu_hoch@36"}},
      {{{"35", "-1000"}, {"36", "-1001.00"}}, {"Rechnung_Steuer_zu_hoch@36"}},
      {{{"35", "-1000"}, {"36", "-160.00"}}, {}},  // a correction: both negative
      {{{"35", "1000"}, {"36", "-160.00"}}, {"Rechnung_Steuer_Vorzeichen@36"}},
      {{{"35", "-1000"}, {"36", "1600.00"}},
       {"Rechnung_Steuer_Vorzeichen@36", "Rechnung_Steuer_zu_hoch@36"}},
      {{{"35", "0"}, {"36", "1.00"}}, {"Rechnung_Steuer_zu_hoch@36"}},
      {{{"35", "1000"}, {"36", "0.00"}}, {"Rechnung_Steuer_fehlt@35"}},
      {{{"35", "1000"}}, {"Rechnung_Steuer_fehlt@35"}},  // without the plug-in's findings
      {{{"35", "0"}}, {}},
      {{{"36", "5.00"}}, {}},  // a tax without its base: the plug-in's pair rule
      {{{"81", "1000"}}, {}},  // the form computes this tax
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.felder.front().first + "=" + f.felder.front().second);
    EXPECT_EQ(f.befunde, schluessel(rechne(fallMit("201103", f.felder))));
  }

  // Where the plug-in's pair rule reported the base, the host does not again.
  const std::vector<PruefErgebnis::Fehler> paar = {{PruefErgebnis::Fehler::Form::kListe,
                                                    "Kennzahl_Paar_unvollstaendig", 92, "92", "35",
                                                    0, 1, 1, "Paar unvollstaendig"}};
  // The same input without the plug-in's finding gives Rechnung_Steuer_fehlt@35 in the table
  // above, so the empty list here comes from the second argument alone.
  EXPECT_TRUE(rechne(fallMit("201103", {{"35", "1000"}}), &paar).befunde.empty());
  const Nachrechnung n = rechne(fallMit("201103", {{"35", "1000"}, {"36", "1001.00"}}));
  // Messages are ISO 8859-15 bytes, where the o with umlaut is the single byte F6; a UTF-8 literal
  // would not match.
  EXPECT_EQ(
      "Die Steuer Kz 36 (1.001,00 EUR) ist h\xF6"
      "her als ihre Bemessungsgrundlage Kz 35 "
      "(1.000,00 EUR).",
      n.befunde.at(0).meldung);
}

TEST(NachrechnungTest, RefusedValuesAreLeftOutAndSaidToBe) {
  const struct {
    Felder felder;
    bool plugin;  // the plug-in refused the first field
    std::vector<std::string> befunde;
    std::int64_t cent;
  } kFaelle[] = {
      {{{"66", "1900,00"}, {"81", "100"}}, false, {"Rechnung_Wert_ausgelassen@66"}, 1900},
      {{{"81", "05"}, {"86", "100"}}, false, {"Rechnung_Wert_ausgelassen@81"}, 700},
      {{{"81", "+5"}}, false, {"Rechnung_Wert_ausgelassen@81"}, 0},
      {{{"81", "12345678901234"}}, false, {"Rechnung_Wert_ausgelassen@81"}, 0},  // 14 digits
      {{{"66", "1.5"}}, false, {"Rechnung_Wert_ausgelassen@66"}, 0},
      {{{"66", "00.50"}}, false, {"Rechnung_Wert_ausgelassen@66"}, 0},
      {{{"39", "-5.00"}}, false, {"Rechnung_Wert_ausgelassen@39"}, 0},  // never negative
      {{{"66", ""}}, false, {"Rechnung_Wert_ausgelassen@66"}, 0},
      {{{"81", "100"}, {"86", "100"}}, true, {"Rechnung_Wert_ausgelassen@81"}, 700},
      // A refused base costs only the checks against it; its tax still counts.
      {{{"35", "abc"}, {"36", "16.00"}}, false, {"Rechnung_Wert_ausgelassen@35"}, 1600},
      // Kennzahlen the period does not have.
      {{{"79", "38.00"}, {"81", "100"}}, false, {"Rechnung_Wert_ausgelassen@79"}, 1900},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.felder.front().first + "=" + f.felder.front().second);
    // Built for the first field of each case but handed over only where the plugin flag is set.
    // There "81" is well formed, so the plug-in's finding alone makes rechne() leave it out: 100 x
    // 7 % = 700 remains.
    const std::vector<PruefErgebnis::Fehler> plugin = {
        {PruefErgebnis::Fehler::Form::kListe, "Kennzahl_UStVA_Negativ", 201, "201",
         f.felder.front().first, 0, 1, 1, "negativ"}};
    Felder mitKz83 = f.felder;
    // Kz 83 is set to exactly the expected total, so where the comparison does take place it finds
    // a difference of 0 and adds nothing to the expected list. Whether it took place is seen from
    // differenzCent below.
    mitKz83.push_back({"83", centText(f.cent)});
    const Nachrechnung n = rechne(fallMit("201103", mitKz83), f.plugin ? &plugin : nullptr);
    EXPECT_EQ(f.befunde, schluessel(n));  // and no comparison of Kz 83
    EXPECT_EQ(f.cent, n.berechnetCent);
    // Kz 35 is not summed itself, its tax Kz 36 is. Losing the base leaves the sum whole and Kz 83
    // comparable; in the other cases a refused amount would have entered the total, so no
    // comparison is made.
    const bool nurBasis = f.felder.front().first == "35";
    EXPECT_EQ(nurBasis, n.vollstaendig);
    EXPECT_EQ(nurBasis, n.differenzCent.has_value());
  }
  // Kz 83 itself unreadable: the computed value is still there.
  const Nachrechnung n = rechne(fallMit("201103", {{"81", "100"}, {"83", "19"}}));
  // "19" has no two decimals and is refused, as Kz 83 is an amount in cents.
  EXPECT_EQ(std::vector<std::string>{"Rechnung_Wert_ausgelassen@83"}, schluessel(n));
  EXPECT_EQ(1900, n.berechnetCent);
  EXPECT_FALSE(n.eingetragenCent.has_value());
  EXPECT_FALSE(n.differenzCent.has_value());
  EXPECT_TRUE(n.vollstaendig);  // every line entered the sum
  // Kz 83 absent: the plug-in's mandatory rule says so; nothing to compare.
  EXPECT_TRUE(rechne(fallMit("201103", {{"81", "100"}})).befunde.empty());
  // A name that only begins with a Kennzahl's digits is another field.
  const Nachrechnung fremd =
      rechne(fallMit("201103", {{std::string("79\0x", 4), "38.00"}, {"81", "100"}}));
  // The explicit length 4 keeps the zero byte and the "x" in the name. Compared as a C string it
  // would end after "79", a Kennzahl March 2011 does not have, and a left-out finding would
  // appear.
  EXPECT_TRUE(fremd.befunde.empty());
  EXPECT_EQ(1900, fremd.berechnetCent);
}

TEST(NachrechnungTest, OnlyAdvanceReturnsOfTheTableYearsAreComputed) {
  // The cases cover the other data kind, period codes that are neither month nor quarter (00 and
  // 19), and the periods just inside and outside the table, 2008 to 2026.
  const struct {
    const char* zeitraum;
    int ufa;
    bool anwendbar;
  } kFaelle[] = {{"201103", 58, true},  {"201103", 57, false}, {"201100", 58, false},
                 {"201119", 58, false}, {"200712", 58, false}, {"201401", 58, true},
                 {"202612", 58, true},  {"202701", 58, false}, {"200801", 58, true},
                 {"201344", 58, true}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.zeitraum);
    // Kz 83 is wrong on purpose, 1,00 against a computed 19,00. If a case that does not apply were
    // computed after all, it would show up as a finding.
    const Nachrechnung n = rechne(fallMit(f.zeitraum, {{"81", "100"}, {"83", "1.00"}}, f.ufa));
    EXPECT_EQ(f.anwendbar, n.anwendbar);
    EXPECT_EQ(f.anwendbar, !n.posten.empty());
    if (!f.anwendbar) {
      EXPECT_TRUE(n.befunde.empty());
    }
  }
}

TEST(NachrechnungTest, FormatsCentsForPeople) {
  // -5 checks that the sign survives when the euro part is 0. INT64_MIN has no positive
  // counterpart in 64 bits, so formatting it by simply negating the value would overflow.
  const struct {
    std::int64_t cent;
    const char* text;
  } kFaelle[] = {{0, "0,00"},
                 {5, "0,05"},
                 {-5, "-0,05"},
                 {123456, "1.234,56"},
                 {-100000000, "-1.000.000,00"},
                 {INT64_MIN, "-92.233.720.368.547.758,08"}};
  for (const auto& f : kFaelle) EXPECT_EQ(f.text, formatiereCent(f.cent));
}

}  // namespace
}  // namespace nachrechnung
}  // namespace tavo
