/*
 * Runs KennzahlPlan against tables of inputs and compares the returned codes, the recorded
 * findings and the lists it builds. Most tables go through the fixture's pruefe, which builds the
 * meta information, calls checkKennzahl with a fresh result and checks the shape of the finding
 * before it hands the code back to the table. Tests about year, period or kind of return build
 * their own plans, while the value tests share the fixture's plan for March 2011. Because one
 * value can break several rules, the expected codes also fix the order in which the rules are
 * applied.
 */
#include "kennzahl/kennzahl_plan.h"

#include <bitset>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/meldungs_katalog.h"
#include "tavo/feld_format.h"

namespace plausa {

// Reaches the plan's private helpers and members.
class KennzahlPlanPeer {
 public:
  // The access depends on the class name and namespace: moved into the anonymous namespace below,
  // this would be a different class and the private members would be out of reach.
  static bool isNumeric(KennzahlPlan& plan, const std::string& s, bool trimmen) {
    return plan.isNumeric(s, trimmen);
  }
  static int zeitraum2Monat(KennzahlPlan& plan, int zeitraum) {
    return plan.zeitraum2Monat(zeitraum);
  }
  static int jahr(const KennzahlPlan& plan) { return plan.jahr; }
  static int monat(const KennzahlPlan& plan) { return plan.monat; }
  // The reference points into the plan, so the plan must outlive its use. The numeric accessors
  // return by value and may be given a temporary plan.
  static const std::string& anmeldungsart(const KennzahlPlan& plan) { return plan.anmeldungsart; }
  static int landNummer(const KennzahlPlan& plan) { return plan.bundesland.getNummer(); }
};

namespace {

using tavo::data::KennzahlMetaInformation;
using tavo::data::TaVoSteuerFallBase;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// Position i belongs to codes[i] in ValueTestsFollowTheLetterGroups, so a letter that is added or
// moved here needs the same change in each row and in the loop bound there.
const char kLetters[] = "%FGJMNOPRSUVY";  // the numeric letters, in this order

// Meta information as the field-information service fills it: a format of
// type letter `typ` (none for '\0') and a maximum length.
KennzahlMetaInformation infoFuer(char typ, int maxLaenge) {
  KennzahlMetaInformation info;
  if (typ != '\0') {
    info.setFormat(
        tavo::tavobasis::FeldFormatZahl(maxLaenge, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', typ));
  }
  // Set outside the branch, so that information without a format still has a maximum length.
  info.setMaxLaenge(maxLaenge);
  return info;
}

// GoogleTest builds a new fixture object for each test, so nothing carries over from one TEST_F to
// the next. Within a test the rows of a table share voranmeldung_, which works because a check
// leaves the plan as it was.
class KennzahlPlanTest : public ::testing::Test {
 protected:
  // Runs one check and verifies what every check promises: nothing reported
  // on success, otherwise exactly one finding of the returned code, in the
  // list form, about `kennzahl`, with the catalogue's message. The key of
  // each code is checked once, in FindingsCarryTheirExactKeyNumberAndText.
  int pruefe(KennzahlPlan& plan, const std::string& kennzahl, const std::string& wert, char typ,
             int maxLaenge, const TaVoSteuerFallBase& fall) {
    KennzahlMetaInformation info = infoFuer(typ, maxLaenge);
    // A new result for each call, so the number of findings below belongs to this check alone.
    PruefErgebnis ergebnis;
    const int code = plan.checkKennzahl(kennzahl, wert, info, ergebnis, fall);
    if (code == 0) {
      EXPECT_TRUE(ergebnis.getFehler().empty());
      return code;
    }
    // Must return before element 0 is read, since the list may be empty. ASSERT_EQ cannot do this
    // here: it expands to a return without a value, which a function returning int does not allow.
    if (ergebnis.getFehler().size() != 1u) {
      ADD_FAILURE() << ergebnis.getFehler().size() << " findings for code " << code;
      return code;
    }
    const PruefErgebnis::Fehler& f = ergebnis.getFehler()[0];
    // Code 100 is the exception: its finding carries the number 60 and the text of
    // getSatzMeldung(60). Other codes are their own number, so 160 is expected as 160 and as the
    // text "160".
    const int nummer = code == 100 ? 60 : code;
    EXPECT_EQ(PruefErgebnis::Fehler::Form::kListe, f.form);
    EXPECT_FALSE(f.schluessel.empty());
    EXPECT_EQ(nummer, f.nummer);
    EXPECT_EQ(std::to_string(nummer), f.nummerText);
    EXPECT_EQ(kennzahl, f.feld);
    EXPECT_EQ(0, f.index);
    EXPECT_EQ(1, f.nr1);
    EXPECT_EQ(1, f.nr2);
    EXPECT_EQ(code == 100 ? katalog_.getSatzMeldung(60) : katalog_.getKennzahlMeldung(code),
              f.text);
    EXPECT_FALSE(f.text.empty());
    return code;
  }

  // For tables that vary just the Kennzahl, value, letter and length. Plan and case are fixed to
  // March 2011 and kind 58, a combination in which Kennzahl 35 meets no rule of the period or the
  // kind of return.
  int pruefe(const std::string& kennzahl, const std::string& wert, char typ, int maxLaenge = 13) {
    return pruefe(voranmeldung_, kennzahl, wert, typ, maxLaenge, fall58_);
  }

  // Supplies the texts pruefe expects, so these follow the catalogue; the literal wording is
  // compared in FindingsCarryTheirExactKeyNumberAndText.
  MeldungsKatalog katalog_;
  KennzahlPlan voranmeldung_{2011, 3, 28};  // "U" plan, March 2011
  TaVoAnmeldeSteuerFall fall58_{Unterfallart(58), Veranlagungszeitraum(), 2801, "201101", false};
};

// One value under every numeric letter; each row is the code expected under
// the letters % F G J M N O P R S U V Y, for Kennzahl 35 (no form rule, large
// bound) and a maximum length of 13.
TEST_F(KennzahlPlanTest, ValueTestsFollowTheLetterGroups) {
  // Reading across a row shows the groups. "-0" gives 201 for the letters that refuse a minus
  // sign, 0 for N, 207 for M and S, which accept the sign but not a zero, and 202 for P and V,
  // which ask for three digits.
  const struct {
    const char* wert;
    // One column per letter of kLetters. A row with fewer than 13 numbers would still compile, and
    // the columns left out would expect 0, that is success.
    int codes[13];
  } kFaelle[] = {
      //          %    F    G    J    M    N    O    P    R    S    U    V    Y
      {"+5", {198, 198, 198, 0, 198, 198, 198, 198, 198, 198, 198, 198, 0}},
      {"+", {208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208}},
      {"-500", {201, 201, 201, 201, 0, 0, 201, 0, 201, 0, 201, 0, 201}},
      {"-0", {201, 201, 201, 201, 207, 0, 201, 202, 201, 207, 201, 202, 201}},
      {"", {208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208}},
      {"1a", {208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208, 208}},
      {"050", {0, 0, 199, 0, 199, 199, 199, 0, 0, 0, 199, 0, 0}},
      {"0500", {199, 0, 199, 0, 199, 199, 199, 199, 199, 199, 199, 0, 0}},
      {"0", {202, 202, 207, 207, 207, 0, 0, 202, 207, 207, 0, 202, 0}},
      {"000", {0, 0, 199, 207, 199, 199, 199, 0, 207, 207, 199, 0, 0}},
      {"12", {202, 202, 0, 0, 0, 0, 0, 202, 202, 202, 0, 202, 0}},
      {"123", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& f : kFaelle) {
    for (int i = 0; i < 13; ++i) {
      // The expected code alone does not tell which of the 156 combinations failed, so the trace
      // names the value and the letter.
      SCOPED_TRACE(std::string("wert '") + f.wert + "' letter " + kLetters[i]);
      EXPECT_EQ(f.codes[i], pruefe("35", f.wert, kLetters[i]));
    }
  }
}

// Cases at the edges of the groups. For R and S the leading-zero test starts at four characters,
// so "005" passes and "0005" gives 199. Under S the length skips the sign: "-1234567890123" has 13
// digits and passes, 14 digits give 210. "+ 5" and "- 5" show that the sign is judged before the
// blank behind it. Letter C needs five characters, X and a missing format need one.
TEST_F(KennzahlPlanTest, ValueTestsOfTheNamedCases) {
  const struct {
    const char* kennzahl;
    const char* wert;
    char typ;
    int maxLaenge;
    int code;
  } kFaelle[] = {
      {"35", "-05", 'N', 13, 199},
      {"35", "-0", 'N', 13, 0},
      {"35", "0", 'N', 13, 0},
      {"35", "0", 'M', 13, 207},
      {"35", "-100", 'R', 13, 201},
      {"35", "-100", 'S', 13, 0},  // the minus sign does not count: 3 characters
      {"35", "005", 'R', 13, 0},   // too short for the leading-zero test
      {"35", "0005", 'R', 13, 199},
      {"35", "-005", 'S', 13, 0},  // likewise
      {"35", "-0005", 'S', 13, 199},
      {"35", "-1005", 'S', 13, 0},
      {"35", "12345678901234", 'N', 13, 210},
      {"35", "-1234567890123", 'S', 13, 0},
      {"35", "12345678901234", 'S', 13, 210},
      {"35", " 5", 'N', 13, 0},   // blanks pass the integer test ...
      {"35", " 5", 'N', 1, 210},  // ... but count in the length
      {"35", " 05", 'N', 13, 0},  // and hide a leading zero
      {"35", "5 ", 'M', 13, 0},
      {"35", "+ 5", 'N', 13, 198},
      {"35", "- 5", 'R', 13, 201},
      // Non-numeric letters take the length tests only.
      {"35", "1234", 'C', 95, 202},
      {"35", "", 'C', 95, 202},
      {"35", "+x-5a", 'C', 95, 0},
      {"35", "", 'X', 13, 202},
      {"35", "-", 'X', 13, 0},
      {"35", "abc", 'X', 2, 210},
      {"35", "abc", '\0', 13, 0},  // no format at all: like 'X'
      {"35", "", '\0', 13, 202},
      // A maximum length of 0 refuses every value.
      {"35", "5", 'N', 0, 210},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.kennzahl) + " '" + f.wert + "' " + f.typ);
    EXPECT_EQ(f.code, pruefe(f.kennzahl, f.wert, f.typ, f.maxLaenge));
  }
}

// The maximum length is raised to 14 and 30 for Kennzahl 83 so that the long values get past the
// length test and reach the bound. The longest one must still give 209, so a number too large for
// 64 bits has to count as too large and must not wrap around. With the bound -1 of Kennzahl 09,
// "-1" passes and "0" is already above it. With the bound 0, "-7" passes and "5" does not.
TEST_F(KennzahlPlanTest, UpperBoundComesFromTheTable) {
  const struct {
    const char* kennzahl;
    const char* wert;
    char typ;
    int maxLaenge;
    int code;
  } kFaelle[] = {
      {"10", "1", 'J', 1, 0},
      {"10", "0", 'J', 1, 207},
      {"10", "2", 'J', 1, 209},
      {"10", "-1", 'J', 1, 201},
      {"10", "11", 'J', 1, 210},
      {"22", "1", 'N', 13, 0},
      {"22", "2", 'N', 13, 209},
      {"38", "-100", 'U', 13, 201},
      {"38", "0100", 'U', 13, 199},
      {"83", "-12345", 'P', 13, 0},
      {"83", "000", 'P', 13, 0},
      {"83", "0000", 'P', 13, 199},
      {"83", "9999999999999", 'P', 13, 0},
      {"83", "99999999999999", 'P', 14, 209},
      {"83", "99999999999999999999999", 'P', 30, 209},  // beyond 64 bits
      {"09", "1234", 'C', 95, 202},
      {"09", "12345", 'C', 95, 0},
      // 09 has the bound -1, which only a numeric letter applies.
      {"09", "-1", 'N', 95, 0},
      {"09", "0", 'N', 95, 209},
      // Numbers without rules have the bound 0.
      {"1", "5", 'N', 13, 209},
      {"1", "0", 'N', 13, 0},
      {"15", "-7", 'N', 13, 0},
      {"99", "1", 'P', 13, 202},
      {"99", "100", 'P', 13, 209},
      {"1", "abcde", 'C', 95, 0},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.kennzahl) + " '" + f.wert + "' " + f.typ);
    EXPECT_EQ(f.code, pruefe(f.kennzahl, f.wert, f.typ, f.maxLaenge));
  }
}

// Leading blanks, a plus sign, leading zeros and trailing letters do not matter, so "  35" and
// "35abc" are checked as 35. Text without a number reads as 0, whose bound 0 refuses "5" but
// accepts "0". Numbers outside 0 to 99 give 100, and so does one too long for an int, where atoi
// itself would be undefined. The finding still names the text as it was passed in, which pruefe
// compares.
TEST_F(KennzahlPlanTest, KennzahlTextIsReadLikeAtoi) {
  const struct {
    const char* kennzahl;
    const char* wert;
    int code;
  } kFaelle[] = {
      {"100", "5", 100},   {"-1", "5", 100},
      {"12345", "5", 100}, {"99999999999999999999", "5", 100},  // no overflow
      {"100", "x", 100},  // the number is checked before the value
      {"abc", "5", 209},  // reads as 0, a number without rules
      {"abc", "0", 0},     {"", "0", 0},
      {"  35", "5", 0},    {"35abc", "5", 0},
      {"+35", "5", 0},     {"035", "5", 0},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string("'") + f.kennzahl + "'");
    EXPECT_EQ(f.code, pruefe(f.kennzahl, f.wert, 'N'));
  }
}

// Each value breaks at least two rules, and the expected code belongs to the one tested first. The
// long row of zeros under M has a leading zero, is zero and is too long, yet gives 199. Reordering
// the tests in checkKennzahl can therefore change a code here even when each rule on its own is
// still right.
TEST_F(KennzahlPlanTest, FirstFailedTestWins) {
  const struct {
    const char* wert;
    char typ;
    int maxLaenge;
    int code;
  } kFaelle[] = {
      {"+05", 'N', 13, 198},  // plus before leading zero
      {"-x", 'R', 13, 201},   // sign before digits
      {"+x", 'N', 13, 198},
      {"00000000000000", 'M', 13, 199},  // leading zero before zero and length
      {"00", 'G', 13, 199},              // leading zero before zero
      {"0", 'S', 13, 207},               // zero before the minimum length
      {"99999999999999", 'N', 13, 210},  // length before the bound
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.wert) + " " + f.typ);
    EXPECT_EQ(f.code, pruefe("35", f.wert, f.typ, f.maxLaenge));
  }
}

// The period is compared by its month: quarters 41 and 42 stand for months 3 and 6 and are
// refused, 43 stands for 9 and passes. Unknown codes such as 13 or -3 give month -1, which must
// not count as earlier than July. "068" reads as the number 68 but is not refused, so the rule
// looks at the text of the Kennzahl.
TEST_F(KennzahlPlanTest, Kennzahlen68To79BeforeJuly2011) {
  const struct {
    const char* kennzahl;
    int jahr;
    int zeitraum;
    int code;
  } kFaelle[] = {
      {"68", 2011, 6, 160}, {"68", 2011, 41, 160}, {"68", 2011, 42, 160},
      {"68", 2011, 1, 160}, {"78", 2011, 3, 160},  {"79", 2011, 5, 160},
      {"68", 11, 2, 160},  // two-digit year
      {"68", 2011, 7, 0},   {"68", 2011, 43, 0},   {"68", 2011, 12, 0},
      {"68", 2012, 3, 0},   {"68", 2010, 3, 0},    {"68", 2011, 13, 0},  // unknown code
      {"68", 2011, -3, 0},  {"068", 2011, 3, 0},   {"69", 2011, 3, 0},
      {"68", 2011, 0, 212},  // an SVZ registration goes on to its own rule
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.kennzahl) + " " + std::to_string(f.jahr) + "/" +
                 std::to_string(f.zeitraum));
    KennzahlPlan plan(f.jahr, f.zeitraum, 28);
    EXPECT_EQ(f.code, pruefe(plan, f.kennzahl, "100", 'N', 13, fall58_));
  }
  // The period rule comes before every other test.
  KennzahlPlan plan(2011, 3, 28);
  // The value is not a number and is longer than the maximum length of 1, so it would fail the
  // value tests as well; 160 shows that they are not reached.
  EXPECT_EQ(160, pruefe(plan, "79", "abc", 'P', 1, fall58_));
}

TEST_F(KennzahlPlanTest, RulesOfTheKindOfReturn) {
  const TaVoAnmeldeSteuerFall mitSvz57(Unterfallart(57), Veranlagungszeitraum(), 2801, "", true);
  const TaVoAnmeldeSteuerFall ohneSvz57(Unterfallart(57), Veranlagungszeitraum(), 2801, "", false);
  const TaVoAnmeldeSteuerFall mitSvz58(Unterfallart(58), Veranlagungszeitraum(), 2801, "", true);
  // Another class of case counts as one without SVZ registration.
  const TaVoSteuerFallBase basis57(Unterfallart(57), Veranlagungszeitraum(), 2801);
  const TaVoSteuerFallBase* const f58 = &fall58_;

  // The period selects the plan: 0 gives "S", the other periods used here give "U". The codes 211
  // and 212 refuse in opposite directions: 211 rejects a Kennzahl reserved for an SVZ
  // registration, 212 one that has no place in it. The SVZ flag matters for kind 57: without it
  // Kennzahl 10 gives 211 under both plans, with it 0. Kind 58 passes Kennzahl 10 with the flag
  // set or not.
  const struct {
    int zeitraum;
    const TaVoSteuerFallBase* fall;
    const char* kennzahl;
    int code;
  } kFaelle[] = {
      // SVZ registration ("S"), case of kind 58.
      {0, f58, "35", 212},
      {0, f58, "83", 212},
      {0, f58, "97", 212},
      {0, f58, "22", 212},
      {0, f58, "09", 0},
      {0, f58, "9", 0},
      {0, f58, "10", 0},
      {0, f58, "26", 0},
      {0, f58, "29", 0},
      {0, f58, "38", 0},
      // "S", kind 57 without the SVZ flag: only the text "09" is exempt.
      {0, &ohneSvz57, "10", 211},
      {0, &ohneSvz57, "26", 211},
      {0, &ohneSvz57, "09", 0},
      {0, &ohneSvz57, "9", 211},
      {0, &ohneSvz57, "38", 211},
      {0, &ohneSvz57, "35", 212},
      {0, &basis57, "10", 211},
      {0, &basis57, "38", 211},
      {0, &basis57, "09", 0},
      // "S", kind 57 with the SVZ flag.
      {0, &mitSvz57, "10", 0},
      {0, &mitSvz57, "09", 0},
      {0, &mitSvz57, "9", 0},
      {0, &mitSvz57, "38", 0},
      // Advance return ("U"): 38 is always refused.
      {3, f58, "38", 211},
      {3, &mitSvz57, "38", 211},
      {3, &ohneSvz57, "38", 211},
      {3, &mitSvz58, "38", 211},
      {3, f58, "10", 0},
      {3, &mitSvz58, "10", 0},
      {3, &ohneSvz57, "10", 211},
      {3, &mitSvz57, "10", 0},
      {3, &ohneSvz57, "09", 0},
      {3, &ohneSvz57, "35", 0},
      {3, &basis57, "29", 211},
      // Kennzahl 97 has no period rule of its own.
      {1, f58, "97", 0},
      {3, f58, "97", 0},
      {44, f58, "97", 0},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.kennzahl) + " period " + std::to_string(f.zeitraum) + " kind " +
                 f.fall->getUnterfallart().getText());
    KennzahlPlan plan(2011, f.zeitraum, 28);
    // Gives each row a value that passes the value tests, so that a code other than 0 can come
    // only from the kind of return. Number 9, in both spellings, takes letter C and needs at least
    // five characters; "1" would give 202 there.
    const bool kennzeichen = std::string(f.kennzahl) == "09" || std::string(f.kennzahl) == "9";
    EXPECT_EQ(f.code, pruefe(plan, f.kennzahl, kennzeichen ? "12345" : "1", kennzeichen ? 'C' : 'N',
                             kennzeichen ? 95 : 13, *f.fall));
  }
}

// Keys, numbers and texts are written out here and not taken from the catalogue, so a changed
// message or key shows up. Code 211 appears twice because two situations lead to it: Kennzahl 38
// in an advance return, and Kennzahl 29 in an "S" plan for kind 57 without the SVZ flag.
TEST_F(KennzahlPlanTest, FindingsCarryTheirExactKeyNumberAndText) {
  const TaVoAnmeldeSteuerFall ohneSvz57(Unterfallart(57), Veranlagungszeitraum(), 2801, "", false);
  // Period 0 makes this an "S" plan. The table rows keep its address, so it has to be declared
  // before them and live as long.
  KennzahlPlan svz(2011, 0, 28);
  const struct {
    KennzahlPlan* plan;
    const TaVoSteuerFallBase* fall;
    const char* kennzahl;
    const char* wert;
    char typ;
    int code;
    const char* schluessel;
    int nummer;
    const char* text;
  } kFaelle[] = {
      {&voranmeldung_, &fall58_, "100", "1", 'N', 100, "Kennzahl_UStVA_Ungueltig", 60,
       "Kennzahl ist in diesem Anmeldungszeitraum nicht gueltig. "},
      {&voranmeldung_, &fall58_, "68", "1", 'N', 160, "Kennzahl_UStVA_Ungueltiger_Zeitraum", 160,
       "Fehler in Satz2: Es wurde mindestens eine der Kennzahlen 68, 78, 79 fuer einen "
       "Voranmeldungszeitraum verwendet, in welchem diese Kennzahlen nicht gueltig sind. Die "
       "Kennzahlen 68, 78, 79 duerfen nur bei Voranmeldungen ab dem Monat Juli 2011 oder bei "
       "Voranmeldungen ab dem III. Kalendervierteljahr 2011 verwendet werden. "},
      {&voranmeldung_, &fall58_, "35", "+5", 'N', 198,
       "Kennzahl_UStVA_Unzulaessiges_Positives_Vorzeichen", 198,
       "Die Angabe des + Vorzeichens ist unzulaessig"},
      {&voranmeldung_, &fall58_, "35", "05", 'N', 199, "Kennzahl_UStVA_Unzulaessige_Fuehrende_Null",
       199, "Die Angabe von fuehrenden Nullen ist nicht zulaessig"},
      {&voranmeldung_, &fall58_, "35", "-5", 'U', 201, "Kennzahl_UStVA_Negativ", 201,
       "Wert zu Kennzahl darf nicht negativ sein"},
      {&voranmeldung_, &fall58_, "83", "12", 'P', 202, "Kennzahl_UStVA_Wert_Kleiner_Min", 202,
       "Laenge des Wertes ist zu klein"},
      {&voranmeldung_, &fall58_, "10", "0", 'J', 207, "Kennzahl_UStVA_Null", 207,
       "0 als Wert nicht erlaubt"},
      {&voranmeldung_, &fall58_, "35", "1.00", 'N', 208, "Kennzahl_UStVA_Nicht_Numerisch", 208,
       "Wert enthaelt ungueltige Zeichen"},
      {&voranmeldung_, &fall58_, "10", "2", 'J', 209, "Kennzahl_UStVA_Wert_Groesser_Max", 209,
       "Wert nicht zulaessig"},
      {&voranmeldung_, &fall58_, "35", "12345678901234", 'N', 210, "Kennzahl_UStVA_Wert_Zulang2",
       210, "Wert zu lang"},
      {&voranmeldung_, &fall58_, "38", "100", 'U', 211, "Kennzahl_UStVA_Land_spez211", 211,
       "Kennzahl nur bei SVZ-Anmeldung erlaubt"},
      {&svz, &ohneSvz57, "29", "1", 'J', 211, "Kennzahl_UStVA_Land_spez211", 211,
       "Kennzahl nur bei SVZ-Anmeldung erlaubt"},
      {&svz, &fall58_, "35", "1", 'N', 212, "Kennzahl_UStVA_Land_spez212", 212,
       "Kennzahl nicht bei SVZ-Anmeldung erlaubt"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.code);
    KennzahlMetaInformation info = infoFuer(f.typ, 13);
    PruefErgebnis ergebnis;
    EXPECT_EQ(f.code, f.plan->checkKennzahl(f.kennzahl, f.wert, info, ergebnis, *f.fall));
    // ASSERT ends the test here if the count is wrong, so element 0 below is read only when it
    // exists.
    ASSERT_EQ(1u, ergebnis.getFehler().size());
    const PruefErgebnis::Fehler& fehler = ergebnis.getFehler()[0];
    // The finding's side is a string class, so the contents are compared. Two char pointers would
    // be compared by address.
    EXPECT_EQ(f.schluessel, fehler.schluessel);
    EXPECT_EQ(f.nummer, fehler.nummer);
    EXPECT_EQ(std::to_string(f.nummer), fehler.nummerText);
    EXPECT_EQ(f.kennzahl, fehler.feld);
    EXPECT_EQ(f.text, fehler.text);
  }
}

TEST_F(KennzahlPlanTest, ChecksLeaveThePlanUnchanged) {
  PruefErgebnis ergebnis;
  KennzahlMetaInformation info = infoFuer('N', 13);
  // Alternates a refused and an accepted Kennzahl on the same plan, so state left behind by one
  // check would show in the next or in a later round.
  for (int runde = 0; runde < 3; ++runde) {
    EXPECT_EQ(211, voranmeldung_.checkKennzahl("38", "-1", info, ergebnis, fall58_));
    EXPECT_EQ(0, voranmeldung_.checkKennzahl("35", "1", info, ergebnis, fall58_));
  }
  // One finding from each refusal of Kennzahl 38. The shared result collects them across calls: a
  // check adds to the list and does not clear it, and a passed check adds nothing.
  EXPECT_EQ(3u, ergebnis.getFehler().size());
}

// Two-digit years are split between 60 and 61: 60 becomes 2060, 61 becomes 1961, while 100 is left
// as it is. Quarter codes give the last month of the quarter, so 44 gives 12. An unknown period
// gives month -1 but still the kind "U", because only 0 leads to "S".
TEST_F(KennzahlPlanTest, ConstructionReadsYearPeriodAndState) {
  const struct {
    int jahr, zeitraum;
    int erwartetesJahr, monat;
    const char* art;
  } kFaelle[] = {
      {2011, 3, 2011, 3, "U"},   {11, 0, 2011, 0, "S"},     {61, 41, 1961, 3, "U"},
      {60, 42, 2060, 6, "U"},    {0, 43, 2000, 9, "U"},     {99, 44, 1999, 12, "U"},
      {100, 12, 100, 12, "U"},   {2011, 13, 2011, -1, "U"}, {2011, 19, 2011, -1, "U"},
      {2011, -1, 2011, -1, "U"}, {2011, 45, 2011, -1, "U"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::to_string(f.jahr) + "/" + std::to_string(f.zeitraum));
    KennzahlPlan plan(f.jahr, f.zeitraum, 28);
    EXPECT_EQ(f.erwartetesJahr, KennzahlPlanPeer::jahr(plan));
    EXPECT_EQ(f.monat, KennzahlPlanPeer::monat(plan));
    EXPECT_EQ(f.art, KennzahlPlanPeer::anmeldungsart(plan));
  }
  // The state number passed in is translated, not stored as it is: 92 gives 2, 55 gives 10, and 99
  // gives 0.
  EXPECT_EQ(2, KennzahlPlanPeer::landNummer(KennzahlPlan(2011, 3, 92)));
  EXPECT_EQ(10, KennzahlPlanPeer::landNummer(KennzahlPlan(2011, 3, 55)));
  EXPECT_EQ(0, KennzahlPlanPeer::landNummer(KennzahlPlan(2011, 3, 99)));
  // Passing a Bundesland in place of a number skips that translation, so 13 is read back as 13.
  EXPECT_EQ(13, KennzahlPlanPeer::landNummer(
                    KennzahlPlan(2011, 3, tavo::pluginbasis::common::Bundesland(13))));
}

TEST_F(KennzahlPlanTest, CopiesAndAssignmentTakeTheWholePlan) {
  KennzahlPlan svz(2011, 0, 92);
  KennzahlPlan kopie(svz);
  EXPECT_EQ(212, pruefe(kopie, "35", "1", 'N', 13, fall58_));
  // The two plans differ in kind of return and in state, so a member missed by the assignment
  // shows: Kennzahl 35 would still give 212, or the state would still be 2 and not 1.
  kopie = voranmeldung_;
  EXPECT_EQ(0, pruefe(kopie, "35", "1", 'N', 13, fall58_));
  EXPECT_EQ(1, KennzahlPlanPeer::landNummer(kopie));
  EXPECT_EQ(212, pruefe(svz, "35", "1", 'N', 13, fall58_));  // the original is untouched
}

// The order counts when vectors are compared, so the expected numbers must be listed in the
// ascending order in which the plan returns them.
std::vector<int> alsListe(std::initializer_list<int> n) { return std::vector<int>(n); }

// Bit n stands for Kennzahl n, and naming a number twice does no harm. A number outside 0 to 99,
// negative ones included, makes set throw std::out_of_range.
std::bitset<100> bits(std::initializer_list<int> n) {
  std::bitset<100> b;
  for (int i : n) b.set(i);
  return b;
}

// The kind of return changes what the year asks for. In 2011 an advance return needs 9 and 83; an
// "S" plan drops 83 and, if the case has the SVZ flag, adds 38. The rows for 2001 and 2100 show
// that 38 does not come from the yearly set: that set is empty in 2001, yet 38 is still reported
// as missing.
TEST_F(KennzahlPlanTest, MissingMandatoryKennzahlen) {
  const TaVoAnmeldeSteuerFall mitSvz(Unterfallart(57), Veranlagungszeitraum(), 2801, "", true);
  const TaVoAnmeldeSteuerFall ohneSvz(Unterfallart(57), Veranlagungszeitraum(), 2801, "", false);
  const TaVoSteuerFallBase basis(Unterfallart(57), Veranlagungszeitraum(), 2801);
  const struct {
    int jahr, zeitraum;
    const TaVoSteuerFallBase* fall;
    std::bitset<100> vorhanden;
    std::vector<int> fehlend;
  } kFaelle[] = {
      {2011, 3, &fall58_, bits({}), alsListe({9, 83})},
      {2011, 3, &fall58_, bits({9, 83}), alsListe({})},
      {2011, 3, &fall58_, bits({9, 35, 36}), alsListe({83})},
      {2011, 3, &mitSvz, bits({}), alsListe({9, 83})},  // 38 only for an SVZ registration
      {2011, 0, &mitSvz, bits({}), alsListe({9, 38})},
      {2011, 0, &mitSvz, bits({38}), alsListe({9})},
      {2011, 0, &mitSvz, bits({9, 38}), alsListe({})},
      {2011, 0, &ohneSvz, bits({}), alsListe({9})},  // 83 is not asked for
      {2011, 0, &ohneSvz, bits({9}), alsListe({})},
      {2011, 0, &basis, bits({}), alsListe({9})},
      {2001, 3, &fall58_, bits({}), alsListe({})},
      {2001, 0, &mitSvz, bits({}), alsListe({38})},
      {2100, 0, &mitSvz, bits({38}), alsListe({})},
      {2, 3, &fall58_, bits({83}), alsListe({9})},  // 2002
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::to_string(f.jahr) + "/" + std::to_string(f.zeitraum) + " " +
                 f.vorhanden.to_string());
    KennzahlPlan plan(f.jahr, f.zeitraum, 28);
    EXPECT_EQ(f.fehlend, plan.checkPflichtKennzahlen(f.vorhanden, *f.fall));
  }
}

// The set is filled from 2002 to 2099, both included, after two-digit years are expanded: 2
// becomes 2002, while 0 and 61 become 2000 and 1961 and fall outside. These plans have period 0,
// yet 83 stays in the set; leaving it out is up to checkPflichtKennzahlen.
TEST_F(KennzahlPlanTest, MandatorySetAndPairsOfThePlan) {
  const struct {
    int jahr;
    std::bitset<100> pflicht;
  } kFaelle[] = {{2011, bits({9, 83})}, {11, bits({9, 83})}, {2, bits({9, 83})},
                 {2001, bits({})},      {0, bits({})},       {61, bits({})},
                 {2099, bits({9, 83})}, {2100, bits({})}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.jahr);
    KennzahlPlan plan(f.jahr, 0, 28);
    EXPECT_EQ(f.pflicht, plan.getPflichtKennzahlen());
    const std::vector<PAAR> paare = plan.getPaare();
    // The loop below reads ten elements, so a wrong size has to stop the test first. The pairs do
    // not depend on the year and are the same even where the mandatory set is empty.
    ASSERT_EQ(10u, paare.size());
    const int kErwartet[][2] = {{35, 36}, {46, 47}, {52, 53}, {57, 58}, {73, 74},
                                {76, 80}, {78, 79}, {84, 85}, {94, 96}, {95, 98}};
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(kErwartet[i][0], paare[i].bemessungsgrundlage);
      EXPECT_EQ(kErwartet[i][1], paare[i].steuer);
    }
  }
}

TEST_F(KennzahlPlanTest, PrivateHelpers) {
  // A sign counts only as the very first character, and trimming applies to what follows it. So "-
  // 5" is numeric when trimmed, but " -5" is not, because its minus sign comes after a blank. A
  // sign alone or an empty text is not a number.
  const struct {
    const char* s;
    bool trimmen;
    bool numerisch;
  } kNumerisch[] = {
      {"", false, false},        {"5", false, true},   {"+5", false, true},   {"-05", false, true},
      {"+", false, false},       {"-", true, false},   {" 5 ", false, false}, {" 5 ", true, true},
      {"- 5", true, true},       {" -5", true, false}, {"5a", true, false},   {"--5", false, false},
      {"\t\r\n7\n", true, true},
  };
  for (const auto& f : kNumerisch) {
    SCOPED_TRACE(std::string("'") + f.s + "'");
    EXPECT_EQ(f.numerisch, KennzahlPlanPeer::isNumeric(voranmeldung_, f.s, f.trimmen));
  }
  // Months map to themselves, 41 to 44 to the last month of their quarter, and the values in the
  // gaps and beyond the ends to -1. The sign is not dropped: -41 gives -1, not 3.
  const int kMonate[][2] = {{0, 0},  {1, 1},  {12, 12}, {13, -1}, {19, -1}, {40, -1}, {41, 3},
                            {42, 6}, {43, 9}, {44, 12}, {45, -1}, {-1, -1}, {-41, -1}};
  for (const auto& m : kMonate) {
    EXPECT_EQ(m[1], KennzahlPlanPeer::zeitraum2Monat(voranmeldung_, m[0])) << m[0];
  }
}

}  // namespace
}  // namespace plausa
