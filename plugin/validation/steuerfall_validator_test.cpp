/*
 * Runs whole tax cases through validateMit with a small fake in place of the host's data service,
 * and tests the version rule on its own through pruefeVersion. The fixture's pruefe hands the
 * validator a source that makes one fake per run. Findings pile up in ergebnis_, so a test that
 * validates more than once has to empty it between runs. Several tests change typischerFall by
 * position and so depend on its field order: Kz 09 at 0, 35 at 1, 36 at 2.
 */
#include "validation/steuerfall_validator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plausa/testing/test_faelle.h"
#include "tavo/feld_format.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::data::KennzahlMetaInformation;
using testing::baueFall;
using testing::befunde;
using testing::FallDaten;
using testing::feldWert;
using testing::meldungen;
using testing::typischerFall;

// A data service that knows the Kennzahlen of a small table with the letters
// and lengths of the field information, and records what it was asked.
class FakeDatenService : public tavo::service::TaVoUfaVzDatenService {
 public:
  // `typ` is the format letter: it selects the format built below and, in the validator, whether
  // an amount must carry a decimal point.
  struct Eintrag {
    char typ;
    int maxLaenge;
  };
  explicit FakeDatenService(std::map<std::string, Eintrag> kennzahlen, int* geloescht)
      : kennzahlen_(std::move(kennzahlen)), geloescht_(geloescht) {}
  ~FakeDatenService() override { ++*geloescht_; }

  // Only the name decides; the other key parts are ignored. A field under another index is
  // therefore confirmed here and drops out later, in the validator.
  bool getKennzahlMetaInformation(const FeldSchluessel& key,
                                  KennzahlMetaInformation& out) const override {
    const auto it = kennzahlen_.find(key.getName());
    if (it == kennzahlen_.end()) return false;
    out.setFeldName(key.getName());
    out.setMaxLaenge(it->second.maxLaenge);
    if (it->second.typ == 'C') {
      out.setFormat(tavo::tavobasis::FeldFormatString(it->second.maxLaenge, "", 'C'));
    } else {
      out.setFormat(tavo::tavobasis::FeldFormatZahl(it->second.maxLaenge, "NurMinusVorzeichen", 0,
                                                    -1, -1, 'Y', 'N', it->second.typ));
    }
    return true;
  }
  bool isKennzahl(const std::string& name) const override { return kennzahlen_.count(name) != 0; }

 private:
  std::map<std::string, Eintrag> kennzahlen_;
  int* geloescht_;
};

// 81 is absent, which lets tests use it as a Kennzahl the service does not know.
std::map<std::string, FakeDatenService::Eintrag> standardKennzahlen() {
  return {{"09", {'C', 95}}, {"10", {'J', 1}},  {"35", {'N', 13}},
          {"36", {'P', 13}}, {"38", {'U', 13}}, {"68", {'N', 13}},
          {"78", {'N', 13}}, {"79", {'P', 13}}, {"83", {'P', 13}}};
}

class SteuerfallValidatorTest : public ::testing::Test {
 protected:
  // Validates with the fake data service; false when no service is wanted.
  bool pruefe(tavo::data::TaVoSteuerFallBase& fall, bool mitDaten = true) {
    const DatenServiceQuelle quelle =
        [this, mitDaten](
            const Unterfallart& ufa,
            const Veranlagungszeitraum& jahr) -> tavo::service::TaVoUfaVzDatenService* {
      gefragtUnterfallart_ = ufa.getCode();
      gefragtJahr_ = jahr.getWert();
      if (!mitDaten) return nullptr;
      // Ownership passes to the run, whose unique_ptr deletes the fake and so raises geloescht_.
      return new FakeDatenService(kennzahlen_, &geloescht_);
    };
    return validateMit(fall, fall.getUnterfallart(), ergebnis_, quelle);
  }

  std::map<std::string, FakeDatenService::Eintrag> kennzahlen_ = standardKennzahlen();
  PruefErgebnis ergebnis_;
  int geloescht_ = 0;
  int gefragtUnterfallart_ = 0;
  std::string gefragtJahr_;
};

TEST_F(SteuerfallValidatorTest, TypicalAdvanceReturnPasses) {
  tavo::tools::LogMitschnitt mitschnitt({"tavo.ust.lstvalidator"});
  auto fall = baueFall(typischerFall());
  EXPECT_TRUE(pruefe(*fall));
  EXPECT_TRUE(befunde(ergebnis_).empty());
  EXPECT_EQ(58, gefragtUnterfallart_);
  EXPECT_EQ("2011", gefragtJahr_);
  EXPECT_EQ(1, geloescht_);
  // validateMit writes an entry line and no exit line of its own, even when the case passes.
  EXPECT_EQ(std::vector<std::string>{"Einstieg >>validate<< {{"}, mitschnitt.texte());
}

TEST_F(SteuerfallValidatorTest, EveryStageReportsInOrderAndTheRunGoesOn) {
  auto fall = baueFall(testing::fallMitBefundJederStufe("81"));
  EXPECT_FALSE(pruefe(*fall));
  // The order is that of the steps in validateMit: period code, version, Kz 09, Kennzahlen,
  // mandatory Kennzahlen, pairs. Moving a step there changes this list.
  EXPECT_EQ(testing::befundeJederStufe("81"), befunde(ergebnis_));
  EXPECT_EQ(testing::meldungenJederStufe(), meldungen(ergebnis_));
}

TEST_F(SteuerfallValidatorTest, Kz09AgainstAddressFields) {
  // Exactly five characters skip the address check. Three address fields still give one finding,
  // as the check returns at its first hit. MANDANT_GROSSKUNDEN_PLZ is the last name it tries, so
  // that row shows that the whole list is walked.
  const struct {
    const char* kz09;
    std::vector<testing::TestFeld> adressen;
    bool gemeldet;
  } kFaelle[] = {
      {"12345", {{"BERATER_NAME", "B"}}, false},
      {"1234567", {{"UNTERNEHMER_ORT", "Ulm"}, {"MANDANT_PLZ", "1"}, {"BERATER_ORT", "X"}}, true},
      {"1234567", {}, false},
      // E-mail and telephone fields are not address fields.
      {"1234567", {{"BERATER_TELEFON", "1"}, {"BERATER_EMAIL", "a@b"}}, false},
      {"1234", {{"MANDANT_GROSSKUNDEN_PLZ", "1"}}, true},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.kz09);
    FallDaten d = typischerFall();
    d.felder[0].wert = f.kz09;
    d.felder.insert(d.felder.end(), f.adressen.begin(), f.adressen.end());
    auto fall = baueFall(d);
    PruefErgebnis ergebnis;
    // An empty source means no data service, so the Kennzahlen are refused as well; hence only the
    // Kz 09 findings are counted.
    validateMit(*fall, fall->getUnterfallart(), ergebnis, nullptr);
    int anzahl = 0;
    for (const auto& fehler : ergebnis.getFehler()) anzahl += fehler.schluessel == "KZ09_ungueltig";
    EXPECT_EQ(f.gemeldet ? 1 : 0, anzahl);
  }
}

TEST_F(SteuerfallValidatorTest, LongKz09IsSplitIntoCaseFieldsEvenWhenReported) {
  FallDaten d = typischerFall();
  // Six parts, 45 characters. The address check runs before the split: the other way round, a long
  // Kz 09 would be reported for the BERATER_NACHNAME it had just written itself.
  d.felder[0].wert = "12345*Muster*Steuerberater*0301*12345*Firma X";
  d.felder.push_back({"UNTERNEHMER_ORT", "Ulm"});
  auto fall = baueFall(d);
  EXPECT_FALSE(pruefe(*fall));
  // The split fields are not Kennzahlen: the only finding is about Kz 09.
  EXPECT_EQ(std::vector<std::string>{"KZ09_ungueltig 115/115 L:??????? (0,1,1)"},
            befunde(ergebnis_));
  EXPECT_EQ("Muster", feldWert(*fall, "BERATER_NACHNAME"));
  EXPECT_EQ("Steuerberater", feldWert(*fall, "BERATER_BEZEICHNUNG"));
  EXPECT_EQ("030112345", feldWert(*fall, "BERATER_TELEFON"));
  EXPECT_EQ("Firma X", feldWert(*fall, "MANDANT_NAME"));
}

TEST_F(SteuerfallValidatorTest, AmountsNeedTheirDecimalPoint) {
  // With a cent letter, a point followed by exactly two characters is taken out before the plan
  // sees the value: 12.34 goes on as 1234 and -0.50 as -050. In 1.234 and 12.3.4 the first point
  // stands elsewhere, so the text keeps it and is refused as not numeric.
  const struct {
    char typ;
    const char* wert;
    const char* befund;  // the finding about Kz 36, or "" for none
  } kFaelle[] = {
      {'P', "1234", "Kennzahl_Dezimalpunkt_fehlt 120/120 N:36 (0,1,1)"},
      {'R', "1234", "Kennzahl_Dezimalpunkt_fehlt 120/120 N:36 (0,1,1)"},
      {'%', "1234", "Kennzahl_Dezimalpunkt_fehlt 120/120 N:36 (0,1,1)"},
      {'S', "1234", "Kennzahl_Dezimalpunkt_fehlt 120/120 N:36 (0,1,1)"},
      {'P', "12.34", ""},
      {'R', "12.34", ""},
      {'P', "-0.50", ""},
      {'P', "1.234", "Kennzahl_UStVA_Nicht_Numerisch 208/208 L:36 (0,1,1)"},
      {'P', "12.3.4", "Kennzahl_UStVA_Nicht_Numerisch 208/208 L:36 (0,1,1)"},
      // Whole-euro letters keep the point, and the plan refuses it.
      {'N', "12.34", "Kennzahl_UStVA_Nicht_Numerisch 208/208 L:36 (0,1,1)"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(1, f.typ) + " " + f.wert);
    kennzahlen_["36"] = {f.typ, 13};
    FallDaten d = typischerFall();
    d.felder[2].wert = f.wert;
    auto fall = baueFall(d);
    ergebnis_ = PruefErgebnis();
    pruefe(*fall);
    std::vector<std::string> erwartet;
    if (*f.befund != '\0') {
      // A refused 36 does not count as present, so the valid 35 is left without its partner.
      erwartet = {f.befund, "Kennzahl_Paar_unvollstaendig 92/92 L:35 (0,1,1)"};
    }
    EXPECT_EQ(erwartet, befunde(ergebnis_));
  }
}

TEST_F(SteuerfallValidatorTest, RefusedKennzahlenCountAsMissing) {
  FallDaten d = typischerFall();
  // 1234 is one character short of the minimum of five for 09, and 0000.00 reaches the plan as
  // 000000, with leading zeros. Only accepted Kennzahlen enter the valid set, so both are reported
  // twice: for the value and then as missing.
  d.felder = {{"09", "1234"}, {"35", "1000"}, {"36", "190.00"}, {"83", "0000.00"}};
  auto fall = baueFall(d);
  EXPECT_FALSE(pruefe(*fall));
  EXPECT_EQ(
      (std::vector<std::string>{"Kennzahl_UStVA_Wert_Kleiner_Min 202/202 L:09 (0,1,1)",
                                "Kennzahl_UStVA_Unzulaessige_Fuehrende_Null 199/199 L:83 (0,1,1)",
                                "Kennzahl_Pflicht_fehlt 90/90 N:09 (0,1,1)",
                                "Kennzahl_Pflicht_fehlt 90/90 N:83 (0,1,1)"}),
      befunde(ergebnis_));
}

TEST_F(SteuerfallValidatorTest, PairReportsTheMemberThatIsPresent) {
  const struct {
    std::vector<testing::TestFeld> felder;
    std::vector<std::string> erwartet;
  } kFaelle[] = {
      {{{"35", "1000"}}, {"Kennzahl_Paar_unvollstaendig 92/92 L:35 (0,1,1)"}},
      {{{"36", "190.00"}}, {"Kennzahl_Paar_unvollstaendig 92/92 L:36 (0,1,1)"}},
      {{{"35", "1000"}, {"36", "190.00"}}, {}},
      {{}, {}},
      {{{"78", "1000"}, {"79", "190.00"}, {"68", "1"}}, {}},
  };
  for (const auto& f : kFaelle) {
    FallDaten d;
    // Period 09 of 2011 is in the second half-year, where version 02 is admitted, and demanded
    // once 68, 78 or 79 is present, so one version suits each row.
    d.zeitraum = "201109";
    d.version = "201102";
    d.felder = {{"09", "12345"}, {"83", "190.00"}};
    d.felder.insert(d.felder.end(), f.felder.begin(), f.felder.end());
    auto fall = baueFall(d);
    ergebnis_ = PruefErgebnis();
    EXPECT_EQ(f.erwartet.empty(), pruefe(*fall));
    EXPECT_EQ(f.erwartet, befunde(ergebnis_));
  }
}

TEST_F(SteuerfallValidatorTest, PeriodZeroIsTheSvzRegistration) {
  FallDaten d;
  d.unterfallart = 57;
  // With kind 57 and period code 00 the plan demands 38, while the absent 83 draws no finding.
  d.zeitraum = "201100";
  d.svz = true;
  d.felder = {{"09", "12345"}};
  auto ohne38 = baueFall(d);
  EXPECT_FALSE(pruefe(*ohne38));
  EXPECT_EQ(std::vector<std::string>{"Kennzahl_Pflicht_fehlt 90/90 N:38 (0,1,1)"},
            befunde(ergebnis_));

  d.felder.push_back({"38", "1000"});
  auto mit38 = baueFall(d);
  ergebnis_ = PruefErgebnis();
  EXPECT_TRUE(pruefe(*mit38));
  EXPECT_TRUE(befunde(ergebnis_).empty()) << ::testing::PrintToString(befunde(ergebnis_));
}

TEST_F(SteuerfallValidatorTest, FieldsTheDataServiceCannotConfirmAreRefused) {
  FallDaten d = typischerFall();
  d.felder.push_back({"81", "5"});
  // A name that is not all digits is passed over, whereas the empty name on the next line counts
  // as all digits and is refused as a Kennzahl.
  d.felder.push_back({"BERATER_ORT", "Ulm"});
  d.felder.push_back({"", "leer"});
  auto ohneDaten = baueFall(d);
  // No Kennzahl is accepted in this run, so 35 and 36 are both missing from the valid set and the
  // pair check stays silent.
  EXPECT_FALSE(pruefe(*ohneDaten, false));
  // Without a data service nothing can confirm a Kennzahl.
  EXPECT_EQ((std::vector<std::string>{"Kennzahl_UStVA_Ungueltig 60/60 L:09 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L:35 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L:36 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L:83 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L:81 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L: (0,1,1)",
                                      "Kennzahl_Pflicht_fehlt 90/90 N:09 (0,1,1)",
                                      "Kennzahl_Pflicht_fehlt 90/90 N:83 (0,1,1)"}),
            befunde(ergebnis_));

  ergebnis_ = PruefErgebnis();
  auto mitDaten = baueFall(d);
  EXPECT_FALSE(pruefe(*mitDaten));
  EXPECT_EQ((std::vector<std::string>{"Kennzahl_UStVA_Ungueltig 60/60 L:81 (0,1,1)",
                                      "Kennzahl_UStVA_Ungueltig 60/60 L: (0,1,1)"}),
            befunde(ergebnis_));
}

TEST_F(SteuerfallValidatorTest, KennzahlUnderAnotherKeyIsNotChecked) {
  FallDaten d = typischerFall();
  // The fake confirms 35 by name, but the look-up under index 0 finds nothing and the field is
  // skipped. Its +5 is therefore not refused, yet 35 does not count for the pair either.
  d.felder[1] = {"35", "+5", 2, 1, 1};  // not the field (0, 35, 1, 1)
  auto fall = baueFall(d);
  EXPECT_FALSE(pruefe(*fall));
  EXPECT_EQ(std::vector<std::string>{"Kennzahl_Paar_unvollstaendig 92/92 L:36 (0,1,1)"},
            befunde(ergebnis_));
}

TEST_F(SteuerfallValidatorTest, ShortPeriodStringAndOddTaxOfficeNumbers) {
  for (const long finanzamt : {0L, 5L, -28L, 9999999999999L}) {
    SCOPED_TRACE(finanzamt);
    // The period string has one character, so zeitraumCode gives -1 instead of cutting off two.
    // Among the tax-office numbers, 5 gives the state prefix 5 and -28 gives -2, because the sign
    // is the first of the two characters.
    tavo::data::anmst::TaVoAnmeldeSteuerFall fall(Unterfallart(58), Veranlagungszeitraum("5", "Z"),
                                                  finanzamt, "200001", false);
    fall.fuegeFeldHinzu(FeldSchluessel(0, "09", 1, 1), "12345");
    fall.fuegeFeldHinzu(FeldSchluessel(0, "83", 1, 1), "1.00");
    ergebnis_ = PruefErgebnis();
    EXPECT_TRUE(pruefe(fall)) << ::testing::PrintToString(befunde(ergebnis_));
  }
}

TEST(PruefeVersionTest, FollowsYearKindAndHalfYear) {
  // Outside 2011 only 01 passes. In 2011, kind 58 admits 02 in the second half-year: periods 7, 9
  // and 43 do, 3, 42 and 0 do not, and there mitKz makes 02 the only choice. Kind 57 takes 01 or
  // 02 whatever the period. For another kind, such as 99, only length and year are checked, so
  // 201199 passes.
  const struct {
    int unterfallart;
    int jahr;
    int zeitraum;
    bool mitKz;
    const char* version;
    bool gueltig;
  } kFaelle[] = {
      {58, 2012, 3, false, "201201", true},   {58, 2012, 3, false, "201202", false},
      {58, 2012, 3, false, "201101", false},  {58, 2012, 3, false, "20120", false},
      {58, 2012, 3, false, "2012011", false}, {58, 2012, 3, false, "", false},
      {58, 2012, 3, false, "+01201", false},  {58, 2012, 3, false, "2O1201", false},
      {58, 2011, 3, false, "201102", false},  {58, 2011, 3, false, "201101", true},
      {58, 2011, 42, false, "201102", false}, {58, 2011, 9, false, "201101", true},
      {58, 2011, 9, false, "201102", true},   {58, 2011, 43, false, "201101", true},
      {58, 2011, 43, false, "201102", true},  {58, 2011, 9, true, "201101", false},
      {58, 2011, 9, true, "201102", true},    {58, 2011, 7, true, "201102", true},
      {58, 2011, 12, false, "201103", false}, {58, 2011, 0, false, "201102", false},
      {57, 2011, 0, false, "201101", true},   {57, 2011, 41, true, "201102", true},
      {57, 2011, 5, false, "201103", false},  {57, 2012, 0, false, "201202", false},
      {99, 2011, 3, false, "201199", true},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::to_string(f.unterfallart) + " " + std::to_string(f.jahr) + " " +
                 std::to_string(f.zeitraum) + " " + f.version);
    tavo::data::anmst::TaVoAnmeldeSteuerFall fall(
        Unterfallart(f.unterfallart), Veranlagungszeitraum(f.jahr, "YYYY"), 2801, f.version, false);
    EXPECT_EQ(f.gueltig, pruefeVersion(fall, f.jahr, f.zeitraum, f.mitKz));
  }
}

TEST(PruefeVersionTest, CaseWithoutVersionAttributeFails) {
  // The base class is not a TaVoAnmeldeSteuerFall, so the dynamic_cast in pruefeVersion gives null
  // and the empty version fails the length test.
  tavo::data::TaVoSteuerFallBase fall(Unterfallart(57), Veranlagungszeitraum(2011, "YYYY"), 2801);
  EXPECT_FALSE(pruefeVersion(fall, 2011, 0, false));
}

}  // namespace
}  // namespace plausa
