/*
 * Tests the rules from outside, by building cases from field lists and comparing the keys and
 * fields of the findings with an exact expected list. Complete returns for each covered year have
 * to pass, a table of small changes each has to give just its own findings, and further tests pin
 * down versions, kinds, message texts and the catalogue. A random test compares Kz 83 with a sum
 * whose rates and signs are written out by hand, so an error in the year table's roles would show.
 * The last test runs the check from several threads on one shared case.
 */
#include "tavo/regeln/host_regeln.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tavo/regeln/jahres_tabelle.h"

namespace tavo {
namespace regeln {
namespace {

using Felder = std::vector<std::pair<std::string, std::string>>;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// Builds a case whose fields all have index 0 and numbers 1/1, the form in which the pair and
// mandatory checks read them. An empty version argument means the year plus 01, so a case with an
// empty version cannot be made this way. Repeated names are passed on as they are.
TaVoAnmeldeSteuerFall fallMit(const std::string& zeitraum, const Felder& felder, int ufa = 58,
                              const std::string& version = "", bool svz = false) {
  TaVoAnmeldeSteuerFall fall(Unterfallart(ufa), Veranlagungszeitraum(zeitraum, "YYYYZZ"), 2801,
                             version.empty() ? zeitraum.substr(0, 4) + "01" : version, svz);
  for (const auto& f : felder) fall.fuegeFeldHinzu(FeldSchluessel(0, f.first, 1, 1), f.second);
  return fall;
}

// The sign is written apart because -50 / 100 is 0 and would lose it: -50 gives "-0.50". Cents
// below 10 need the extra zero: 1905 gives "19.05".
std::string centText(std::int64_t c) {
  const std::int64_t b = std::llabs(c);
  return (c < 0 ? "-" : "") + std::to_string(b / 100) + (b % 100 < 10 ? ".0" : ".") +
         std::to_string(b % 100);
}

// Writes a finding as key@field, in the order reported. One about the whole case has no field and
// ends in a bare '@', as in "Regel_Zeitraum_ungueltig@".
std::vector<std::string> schluessel(const Pruefung& p) {
  std::vector<std::string> s;
  for (const auto& b : p.befunde) s.push_back(b.schluessel + "@" + b.feld);
  return s;
}

// Takes months and quarters only: 202043 gives 202009 and 202006 stays. Period 00 of kind 57 would
// give month 0, so that kind does not come through here.
int letzterMonat(const std::string& zeitraum) {
  const int code = std::stoi(zeitraum.substr(4));
  return std::stoi(zeitraum.substr(0, 4)) * 100 + (code >= 41 ? (code - 40) * 3 : code);
}

// Every Kennzahl of the period's form with a value of its kind; Kz 83 from
// the rows' roles.
Felder volleAnmeldung(const std::string& zeitraum) {
  Felder f;
  std::int64_t kz83 = 0;
  int n = 0;
  for (const JahresZeile* z : getJahresZeilen(58, letzterMonat(zeitraum))) {
    // n makes the amounts differ from row to row, so a mix-up of two Kennzahlen changes the sum.
    // All amounts are positive and the taxes small beside bases above 1000, which keeps the pair
    // rules quiet.
    ++n;
    std::string wert;
    switch (z->art) {
      case WertArt::kBetragEuro: wert = std::to_string(1000 + n); break;
      case WertArt::kBetragCent:
      case WertArt::kSteuer: wert = std::to_string(10 + n) + ".25"; break;
      case WertArt::kKennzeichen: wert = "1"; break;
      case WertArt::kDatum: wert = "01.03." + zeitraum.substr(0, 4); break;
      case WertArt::kText: wert = std::string(z->kz) == "09" ? "12345" : "1"; break;
    }
    // The same amount as in wert, now in cents: n = 3 writes "13.25" and counts 1325.
    const std::int64_t cent = z->art == WertArt::kBetragEuro ? 0 : (10 + n) * 100 + 25;
    // Whole euros times a rate in percent are cents: the first row's 1001 at 19 % adds 19019.
    if (z->rechnung == Rechnung::kBerechnet) kz83 += (1000 + n) * z->satz;
    if (z->rechnung == Rechnung::kEingetragenPlus || z->rechnung == Rechnung::kPlus) kz83 += cent;
    if (z->rechnung == Rechnung::kAbzug) kz83 -= cent;
    // The result row is held back, because its value is known only after the last row has been
    // added; it is appended below.
    if (z->rechnung != Rechnung::kErgebnis) f.push_back({z->kz, wert});
  }
  f.push_back({"83", centText(kz83)});
  return f;
}

// Goes through months and quarters in both halves of each year, as the form may change within a
// year. The sum comes from the same year table as the check, so this shows that both read the rows
// alike, not that the rows are right.
TEST(HostRegelnTest, FullReturnOfEachYearAndPeriodPasses) {
  for (int jahr = kErstesHostJahr; jahr <= kLetztesHostJahr; ++jahr) {
    for (const char* periode : {"01", "06", "07", "12", "41", "43"}) {
      const std::string zeitraum = std::to_string(jahr) + periode;
      SCOPED_TRACE(zeitraum);
      const Felder felder = volleAnmeldung(zeitraum);
      EXPECT_GT(felder.size(), 40u);
      const Pruefung p = pruefe(fallMit(zeitraum, felder));
      // gtest evaluates the streamed text only on failure, so front() is not called on an empty
      // list.
      EXPECT_TRUE(p.befunde.empty()) << schluessel(p).front();
      ASSERT_TRUE(p.nachrechnung.anwendbar);
      // value_or(-1) makes a missing difference fail too, instead of passing for 0.
      EXPECT_EQ(0, p.nachrechnung.differenzCent.value_or(-1));
      // 2019 to 2024 rest in part on neighbouring years' rows.
      EXPECT_EQ(jahr >= 2019 && jahr <= 2024, p.abgeleitet);
    }
    // The special prepayment of the year.
    Felder svz;
    // December's rows are the ones to use, because the check takes kind 57 by the last month of
    // the year. The case is marked as a registration, so Kz 38 is demanded as well.
    for (const JahresZeile* z : getJahresZeilen(57, jahr * 100 + 12)) {
      svz.push_back({z->kz, std::string(z->kz) == "09"       ? "12345"
                            : z->art == WertArt::kBetragEuro ? "2500"
                                                             : "1"});
    }
    const Pruefung p = pruefe(fallMit(std::to_string(jahr) + "00", svz, 57, "", true));
    EXPECT_TRUE(p.befunde.empty()) << jahr << " " << schluessel(p).front();
    EXPECT_FALSE(p.nachrechnung.anwendbar);
    // Kind 57 differs from kind 58 here: its forms count as derived from 2019 to the last covered
    // year, not only up to 2024.
    EXPECT_EQ(jahr >= 2019, p.abgeleitet) << jahr;
  }
}

// A small return, then one change that breaks exactly one rule (or, marked
// with no findings, the form's special lines of a year that pass).
TEST(HostRegelnTest, EachRuleReportsExactlyItsFinding) {
  // 1000 at 19 % is 19000 cents, the 190.00 most cases start from. A case that adds taxes raises
  // it: 190 + 160 + 5 = 355.00 for the two pairs of 202007.
  const Felder kGrund = {{"09", "12345"}, {"81", "1000"}};  // Kz 83 = 190,00
  // Several cases rest on what is not reported. Kz 86 as "+100" comes with 197.00, 7.00 above the
  // remaining 190.00, yet only the format is reported, since a refused value leaves Kz 83
  // uncompared. Deductions turn round: 39 with 5.00 gives 185.00, 64 with -5.00 gives 195.00. Base
  // 100 has the limit 19.99. One line at 19 % allows 0.99 * 19 % = 0.1881, in practice 19 cents,
  // so 190.19 passes while 190.20 and 189.80 do not. A line at 0 % does not widen that.
  const struct {
    const char* zeitraum;
    Felder felder;  // added to kGrund
    const char* kz83;
    std::vector<std::string> befunde;
  } kFaelle[] = {
      {"202503", {}, "190.00", {}},
      {"202513", {}, "190.00", {"Regel_Zeitraum_ungueltig@"}},
      {"202500", {}, "190.00", {"Regel_Zeitraum_ungueltig@"}},
      {"202540", {}, "190.00", {"Regel_Zeitraum_ungueltig@"}},
      // Kennzahlen outside their years.
      {"202112", {{"87", "1000"}}, "190.00", {"Regel_Kennzahl_unbekannt@87"}},
      {"202301", {{"87", "1000"}}, "190.00", {}},  // 0 % supplies enter with 0,00
      {"202412", {{"70", "01.03.2024"}}, "190.00", {"Regel_Kennzahl_unbekannt@70"}},
      {"202503", {{"70", "01.03.2025"}}, "190.00", {}},
      {"202503", {{"70", "20250301"}}, "190.00", {}},
      {"202503", {{"500", "1"}}, "190.00", {"Regel_Kennzahl_unbekannt@500"}},
      {"202603", {{"500", "1"}}, "190.00", {}},
      {"202503", {{"23", "1"}}, "190.00", {}},
      {"202603", {{"23", "1"}}, "190.00", {"Regel_Kennzahl_unbekannt@23"}},
      {"201912",
       {{"52", "100"}, {"53", "19.00"}},
       "209.00",
       {"Regel_Kennzahl_unbekannt@52", "Regel_Kennzahl_unbekannt@53"}},
      {"201812", {{"52", "100"}, {"53", "19.00"}}, "209.00", {}},
      {"202012", {{"50", "1000"}}, "190.00", {"Regel_Kennzahl_unbekannt@50"}},
      {"202101", {{"99", "1"}}, "190.00", {"Regel_Kennzahl_unbekannt@99"}},
      // Information only from 2021: Kz 50 and 37 never enter Kz 83.
      {"202101", {{"50", "1000"}, {"37", "50.00"}}, "190.00", {}},
      {"202603", {{"50", "1000"}, {"37", "50.00"}}, "190.00", {}},
      // The rate-cut half year: 16 % and 5 % in Kz 35/36 and 95/98, entered.
      {"202007", {{"35", "1000"}, {"36", "160.00"}, {"95", "100"}, {"98", "5.00"}}, "355.00", {}},
      {"202043", {{"35", "1000"}, {"36", "160.00"}}, "350.00", {}},
      {"202006", {{"35", "1000"}, {"36", "160.00"}}, "350.00", {}},
      // Values by their kind.
      {"202503", {{"81", "01000"}}, "190.00", {"Regel_Wert_Format@81"}},
      {"202503", {{"86", "+100"}}, "197.00", {"Regel_Wert_Format@86"}},
      {"202503", {{"86", "100.00"}}, "197.00", {"Regel_Wert_Format@86"}},
      {"202503", {{"66", "1.5"}}, "190.00", {"Regel_Wert_Format@66"}},
      {"202503", {{"66", "00.50"}}, "190.00", {"Regel_Wert_Format@66"}},
      {"202503", {{"66", "123456789012.00"}}, "190.00", {"Regel_Wert_Format@66"}},
      {"202503", {}, "190,00", {"Regel_Wert_Format@83"}},
      {"202503", {{"10", "2"}}, "190.00", {"Regel_Wert_Format@10"}},
      {"202503", {{"70", "29.02.2025"}}, "190.00", {"Regel_Wert_Format@70"}},
      {"202503", {{"70", "2025-03-01"}}, "190.00", {"Regel_Wert_Format@70"}},
      {"202503", {{"09", "1234"}}, "190.00", {"Regel_Wert_Format@09"}},
      {"202503", {{"09", "12345*Berater*Mandant"}}, "190.00", {}},
      {"202603", {{"500", ""}}, "190.00", {"Regel_Wert_Format@500"}},
      // Signs.
      {"202503", {{"39", "-5.00"}}, "190.00", {"Regel_Wert_Vorzeichen@39"}},
      {"202503", {{"39", "5.00"}}, "185.00", {}},
      {"202203", {{"37", "-5.00"}}, "190.00", {"Regel_Wert_Vorzeichen@37"}},
      {"202203", {{"50", "-5"}}, "190.00", {"Regel_Wert_Vorzeichen@50"}},
      {"202503", {{"64", "-5.00"}}, "195.00", {}},  // a correction of the input tax
      {"202503", {{"81", "-1000"}}, "-190.00", {}},
      // Pairs.
      {"202503", {{"35", "1000"}}, "190.00", {"Regel_Steuer_fehlt@35"}},
      {"202503", {{"35", "1000"}, {"36", "0.00"}}, "190.00", {"Regel_Steuer_fehlt@35"}},
      {"202503", {{"35", "0"}}, "190.00", {}},
      {"202503", {{"36", "16.00"}}, "206.00", {"Regel_Basis_fehlt@36"}},
      {"202503", {{"85", "16.00"}}, "206.00", {"Regel_Basis_fehlt@85"}},
      // A tax against its base: sign, and at most 19 % plus 0,99 EUR.
      {"202503", {{"35", "1000"}, {"36", "-16.00"}}, "174.00", {"Regel_Steuer_Vorzeichen@36"}},
      {"202503", {{"35", "-1000"}, {"36", "-16.00"}}, "174.00", {}},
      {"202503", {{"35", "100"}, {"36", "19.99"}}, "209.99", {}},
      {"202503", {{"35", "100"}, {"36", "20.00"}}, "210.00", {"Regel_Steuer_zu_hoch@36"}},
      {"202503", {{"46", "-100"}, {"47", "-20.00"}}, "170.00", {"Regel_Steuer_zu_hoch@47"}},
      {"202503", {{"35", "0"}, {"36", "1.00"}}, "191.00", {"Regel_Steuer_zu_hoch@36"}},
      // Kz 83 to the cent, within the tax on 0,99 EUR per computed line.
      {"202503", {}, "190.19", {}},
      {"202503", {}, "190.20", {"Rechnung_Kz83_Abweichung@83"}},
      {"202503", {}, "189.80", {"Rechnung_Kz83_Abweichung@83"}},
      {"202301", {{"87", "1000"}}, "190.20", {"Rechnung_Kz83_Abweichung@83"}},  // 0 % adds nothing
      {"202503", {}, nullptr, {"Regel_Pflicht_fehlt@83"}},
  };
  for (const auto& f : kFaelle) {
    Felder felder = kGrund;
    for (const auto& feld : f.felder) {
      // A field of the case replaces the one of the same name in kGrund. Leaving both would test
      // the first value for the pairs, because the check keeps the first of a repeated field.
      auto alt = std::find_if(felder.begin(), felder.end(),
                              [&](const auto& g) { return g.first == feld.first; });
      if (alt != felder.end()) felder.erase(alt);
      felder.push_back(feld);
    }
    // nullptr leaves Kz 83 out entirely, which is how the mandatory rule is reached. An empty
    // string would be a present field with a bad value instead.
    if (f.kz83 != nullptr) felder.push_back({"83", f.kz83});
    SCOPED_TRACE(std::string(f.zeitraum) + " " + felder.back().first + "=" + felder.back().second);
    // Compares whole lists, so an extra finding or another order fails as well.
    EXPECT_EQ(f.befunde, schluessel(pruefe(fallMit(f.zeitraum, felder))));
  }
}

TEST(HostRegelnTest, VersionKindAndYearsOfTheRules) {
  const Felder kFelder = {{"09", "12345"}, {"81", "1000"}, {"83", "190.00"}};
  // The fields are in order in each case, so the version alone decides. The year by itself is good
  // for 2025 but not for 2016, and neither another ending nor another year passes.
  const struct {
    const char* zeitraum;
    const char* version;
    bool gut;
  } kVersionen[] = {{"201601", "201601", true},  {"201601", "2016", false},
                    {"201601", "201602", false}, {"202501", "2025", true},
                    {"202501", "202501", true},  {"202501", "2024", false}};
  for (const auto& v : kVersionen) {
    SCOPED_TRACE(std::string(v.zeitraum) + " " + v.version);
    const Pruefung p = pruefe(fallMit(v.zeitraum, kFelder, 58, v.version));
    EXPECT_EQ(
        v.gut ? std::vector<std::string>{} : std::vector<std::string>{"Regel_Version_ungueltig@"},
        schluessel(p));
  }
  // Kind 57: the year as period 00; the registration needs Kz 38.
  EXPECT_EQ(std::vector<std::string>{"Regel_Pflicht_fehlt@38"},
            schluessel(pruefe(fallMit("202500", {{"09", "12345"}}, 57, "", true))));
  // The same fields without the registration mark: Kz 38 is not demanded then.
  EXPECT_TRUE(pruefe(fallMit("202500", {{"09", "12345"}}, 57, "", false)).befunde.empty());
  // For kind 57 even a real month is a wrong period. Kz 38 is there, so the period is the sole
  // finding.
  EXPECT_EQ(std::vector<std::string>{"Regel_Zeitraum_ungueltig@"},
            schluessel(pruefe(fallMit("202501", {{"38", "100"}}, 57, "", true))));
  // A refused Kz 38 still counts as present, so the sign is reported and the mandatory rule stays
  // silent.
  EXPECT_EQ(std::vector<std::string>{"Regel_Wert_Vorzeichen@38"},
            schluessel(pruefe(fallMit("202600", {{"38", "-100"}}, 57, "", true))));

  // Only 57 and 58 of 2014 to 2026; nothing else is checked here.
  for (const auto& f : {std::make_pair(58, "201312"), std::make_pair(58, "202701"),
                        std::make_pair(59, "202501"), std::make_pair(57, "201300")}) {
    // Each case is just outside: the year before, the year after, another kind, and kind 57 before
    // its first year.
    EXPECT_FALSE(deckt(f.first, std::stoi(std::string(f.second).substr(0, 4))));
    // Kz 99 with "x" would be reported in a covered year, so an empty list shows that the fields
    // were not looked at.
    const Pruefung p = pruefe(fallMit(f.second, {{"99", "x"}}, f.first));
    EXPECT_TRUE(p.befunde.empty());
    EXPECT_FALSE(p.nachrechnung.anwendbar);
  }
  EXPECT_TRUE(deckt(58, 2014) && deckt(57, 2026));
}

TEST(HostRegelnTest, MessagesAreGermanIso885915) {
  // Kz 83 is far off on purpose. That there are still just two findings shows that the unknown Kz
  // 87 stopped the comparison.
  const Pruefung p =
      pruefe(fallMit("202112", {{"87", "1000"}, {"35", "100"}, {"36", "20.00"}, {"83", "10.00"}}));
  // A Kennzahl the form does not have leaves Kz 83 uncompared.
  ASSERT_EQ(2u, p.befunde.size());
  EXPECT_FALSE(p.nachrechnung.vollstaendig);
  EXPECT_EQ("Kz 87 gibt es im Vordruck 2021 nicht; es gibt sie 2023 bis 2026.",
            p.befunde[0].meldung);
  // The limit in the message is 100 * 19 + 99 = 1999 cents, written with a decimal comma, although
  // the field itself uses a point.
  EXPECT_EQ(
      "Die Steuer Kz 36 (20,00 EUR) ist h\xF6"
      "her als 19 % ihrer Bemessungsgrundlage Kz 35 zuz\xFC"
      "glich 0,99 EUR (19,99 EUR).",
      p.befunde[1].meldung);
  EXPECT_STREQ("host", tavo::nachrechnung::Befund::kQuelle);
  // Kz 52 and 53 were dropped in 2019; a value is quoted up to 40 bytes.
  const Pruefung q = pruefe(fallMit("201905", {{"52", "1"}, {"81", std::string(60, '7')}}));
  EXPECT_EQ("Kz 52 gibt es im Vordruck 2019 nicht; es gibt sie 2014 bis 2018.",
            q.befunde.at(0).meldung);
  EXPECT_EQ("Der Wert \"" + std::string(40, '7') +
                "...\" von Kz 81 ist kein g\xFC"
                "ltiger Wert: erwartet ein Betrag in vollen Euro ohne f\xFC"
                "hrende Nullen (z. B. 1234).",
            q.befunde.at(1).meldung);

  // The catalogue: unique keys, every key the rules give is in it.
  std::set<std::string> keys;
  // insert() reports false in second if the key is already there, which is how a duplicate shows.
  for (const Regel& r : getRegelKatalog())
    EXPECT_TRUE(keys.insert(r.schluessel).second) << r.schluessel;
  for (const char* k : {kSchluesselZeitraum, kSchluesselVersion, kSchluesselKennzahl,
                        kSchluesselFormat, kSchluesselVorzeichen, kSchluesselSteuerFehlt,
                        kSchluesselBasisFehlt, kSchluesselSteuerVorzeichen, kSchluesselSteuerZuHoch,
                        kSchluesselPflicht, tavo::nachrechnung::kSchluesselKz83Abweichung}) {
    EXPECT_EQ(1u, keys.count(k)) << k;
  }
}

// Random returns of every year: Kz 83 from a sum written out here Kennzahl by
// Kennzahl, each term only where the period's form has the Kennzahl.
TEST(HostRegelnTest, Kz83EqualsAnIndependentSum) {
  // The seed is fixed, so a failing round comes back on the next run with the same standard
  // library. The numbers drawn from the distributions may differ between libraries.
  std::mt19937_64 zufall(24);
  std::uniform_int_distribution<std::int64_t> basis(-999999999, 999999999);
  std::uniform_int_distribution<std::int64_t> cent(-99999999999, 99999999999);
  std::uniform_int_distribution<int> jahr(kErstesHostJahr, kLetztesHostJahr);
  std::uniform_int_distribution<int> periode(0, 15);
  std::bernoulli_distribution da(0.5);
  // Kennzahl and rate in percent. The two at 0 % may appear in a return but must leave the sum
  // unchanged.
  const std::map<std::string, int> kBerechnet = {{"81", 19}, {"86", 7}, {"89", 19},
                                                 {"93", 7},  {"87", 0}, {"90", 0}};
  // Base and its entered tax; only the tax enters the sum, and the base is there for the pair
  // rules.
  const std::map<std::string, std::string> kEingetragen = {
      {"35", "36"}, {"76", "80"}, {"95", "98"}, {"94", "96"}, {"46", "47"},
      {"52", "53"}, {"73", "74"}, {"78", "79"}, {"84", "85"}};
  const std::vector<std::string> kPlus = {"65", "69"};
  const std::vector<std::string> kAbzug = {"66", "61", "62", "67", "63", "64", "59", "39"};
  // Filled in at random but not added to summe: the test fails if the computation picks one of
  // them up.
  const std::vector<std::string> kOhne = {"41", "43", "48", "60", "50", "37"};
  for (int runde = 0; runde < 3000; ++runde) {
    const int j = jahr(zufall);
    const int p = periode(zufall);
    // 0 to 8 become 01 to 09, 9 to 11 become 10 to 12, and 12 to 15 become the quarters 41 to 44.
    const std::string zeitraum =
        std::to_string(j) +
        (p < 12 ? (p < 9 ? "0" : "") + std::to_string(p + 1) : std::to_string(41 + p - 12));
    const int monat = letzterMonat(zeitraum);
    // The year table is asked only whether the Kennzahl exists in that month; its rate and role
    // come from the lists above, which keeps the sum independent.
    auto gibt = [&](const std::string& k) {
      return findeJahresZeile(58, monat, k.c_str()) != nullptr;
    };
    Felder felder = {{"09", "12345"}};
    std::int64_t summe = 0;
    for (const auto& b : kBerechnet) {
      if (!gibt(b.first) || !da(zufall)) continue;
      const std::int64_t w = basis(zufall);
      felder.push_back({b.first, std::to_string(w)});
      summe += w * b.second;
    }
    for (const auto& e : kEingetragen) {
      if (!gibt(e.first) || !da(zufall)) continue;
      std::int64_t w = basis(zufall);
      // Base 0 allows a tax of at most 0.99 and would be reported with the 1.00 that the next line
      // gives.
      if (w == 0) w = 1;
      // The extra euro away from zero keeps the tax from being 0, which would count as missing:
      // base 5 gives 0 + 1. It stays below the limit even for the smallest base: base 1 gives 100
      // cents against 1 * 19 + 99 = 118.
      const std::int64_t steuer = w / 10 + (w > 0 ? 1 : -1);  // 10 %, the sign of its base
      felder.push_back({e.first, std::to_string(w)});
      felder.push_back({e.second, centText(steuer * 100)});
      summe += steuer * 100;
    }
    for (const auto& k : kPlus) {
      if (!gibt(k) || !da(zufall)) continue;
      const std::int64_t w = cent(zufall);
      felder.push_back({k, centText(w)});
      summe += w;
    }
    for (const auto& k : kAbzug) {
      if (!gibt(k) || !da(zufall)) continue;
      // Kz 39 must not be negative, while the other deductions may be.
      const std::int64_t w = k == "39" ? std::llabs(cent(zufall)) : cent(zufall);
      felder.push_back({k, centText(w)});
      summe -= w;
    }
    for (const auto& k : kOhne) {
      // Kz 37 is an amount with cents and the others are whole euros; the wrong form would be a
      // format finding.
      if (gibt(k) && da(zufall)) felder.push_back({k, k == "37" ? "12.34" : "777"});
    }
    // Shuffles all but Kz 09, so taxes also come before their bases; neither the pairs nor the sum
    // may depend on the order.
    std::shuffle(felder.begin() + 1, felder.end(), zufall);
    // Every fifth round enters Kz 83 1000.00 EUR too high, far beyond what four taxed lines at
    // 0.99 EUR each allow. The computed value must equal summe in these rounds too.
    const bool daneben = runde % 5 == 0;
    felder.push_back({"83", centText(summe + (daneben ? 100000 : 0))});
    const Pruefung pr = pruefe(fallMit(zeitraum, felder));
    ASSERT_EQ(summe, pr.nachrechnung.berechnetCent) << "round " << runde << " " << zeitraum;
    ASSERT_EQ(daneben ? std::vector<std::string>{"Rechnung_Kz83_Abweichung@83"}
                      : std::vector<std::string>{},
              schluessel(pr))
        << "round " << runde << " " << zeitraum;
  }
}

// The forms are indexed on the first check, not while the fields are built. Run alone, this test
// therefore lets the threads meet at that first initialisation; after other tests the index
// already exists.
TEST(HostRegelnTest, SafeFromSeveralThreads) {
  const TaVoAnmeldeSteuerFall fall = fallMit("202007", volleAnmeldung("202007"));
  std::vector<std::thread> faeden;
  // Starts at -1, so a thread that did not write its result fails the comparison with 0. Each
  // thread writes only its own element, so no lock is needed.
  std::vector<int> befunde(8, -1);
  for (int i = 0; i < 8; ++i) {
    // i is captured by value, because the loop changes it while the threads run; the case and the
    // results are shared by reference.
    faeden.emplace_back([&, i] {
      int n = 0;
      for (int r = 0; r < 200; ++r) n += static_cast<int>(pruefe(fall).befunde.size());
      befunde[i] = n;
    });
  }
  // Joining comes before the comparison, so the results are complete and the shared case outlives
  // its readers.
  for (auto& f : faeden) f.join();
  EXPECT_EQ(std::vector<int>(8, 0), befunde);
}

}  // namespace
}  // namespace regeln
}  // namespace tavo
