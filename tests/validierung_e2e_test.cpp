// The validation road as a host drives it: libplausa.so loaded and
// registered, the service obtained through its registered factory, cases
// validated against the plug-in's own field information.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "plausa/testing/test_faelle.h"
#include "plugin_fixture.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavoplugin::iface::IValidierungsService;
using testing::baueFall;
using testing::befunde;
using testing::FallDaten;
using testing::feldWert;
using testing::meldungen;
using testing::typischerFall;

// The validate runs log their entry and exit lines under this category; the factory's trace lines
// come under the plug-in's own, so a capture has to name the one it checks.
const char kServiceKategorie[] = "Brisko.PlausaValidierungsService";

// Initialising this constant registers the environment before any test runs. GoogleTest takes
// ownership of the object, so nothing here deletes it.
const ::testing::Environment* const kServiceLogger =
    ::testing::AddGlobalTestEnvironment(new testing::ServiceLoggerVorbereitung);

// The cast yields null when the factory hands out null or an object that does not implement the
// validation interface.
IValidierungsService* validierungsService() {
  return dynamic_cast<IValidierungsService*>(e2e::serviceVon("validierung"));
}

// The outcome of one run as plain values, so that it outlives the case and the PruefErgebnis and
// can be compared with EXPECT_EQ. `ergebnis` is what validate returned: 0 for a pass, 1 with
// findings.
struct Lauf {
  int ergebnis;
  std::vector<std::string> befunde;
  std::vector<std::string> meldungen;
};

// Builds a new case and a new result for each call and only reads `d`, so that runs share nothing
// here but the service. The two-thread test depends on this.
Lauf validiere(const FallDaten& d) {
  IValidierungsService* service = validierungsService();
  auto fall = baueFall(d);
  PruefErgebnis ergebnis;
  // The kind is read back from the case, so the argument and the case cannot disagree.
  const int rueckgabe = service->validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr);
  return {rueckgabe, befunde(ergebnis), meldungen(ergebnis)};
}

TEST(ValidierungE2eTest, FactoryHandsOutTheOneServiceWithItsTraceLines) {
  e2e::geladenesPlugin();  // registration lines are not part of the capture
  tavo::tools::LogMitschnitt mitschnitt({"tavo.check.plausa.PlausaPlugin"});
  tavo::tavoplugin::iface::IService* erster = e2e::serviceVon("validierung");
  ASSERT_NE(nullptr, erster);
  // The same pointer twice: the factory keeps one instance and does not create one per call.
  EXPECT_EQ(erster, e2e::serviceVon("validierung"));
  EXPECT_TRUE(erster->isAlive());
  IValidierungsService* service = validierungsService();
  ASSERT_NE(nullptr, service);
  // The option is refused, and reading it back still gives false.
  EXPECT_FALSE(service->setOption(1, true));
  EXPECT_FALSE(service->getOption(1));
  EXPECT_EQ(0, service->getStatus(1, 2, "", nullptr));
  const std::vector<std::string> texte = mitschnitt.texte();
  // serviceVon runs three times under this capture, so more than two lines are allowed and only
  // the first pair is compared. The ASSERT ends the test before a shorter vector is indexed.
  ASSERT_LE(2u, texte.size());
  EXPECT_EQ("Einstieg >>PlausaPlugin::tavo_plugin_get_check_service<< {{", texte[0]);
  EXPECT_EQ("}} Ausstieg >>PlausaPlugin::tavo_plugin_get_check_service<<", texte[1]);
}

TEST(ValidierungE2eTest, TypicalAdvanceReturnPasses) {
  e2e::geladenesPlugin();  // registration lines are not part of the capture
  tavo::tools::LogMitschnitt mitschnitt({kServiceKategorie});
  const Lauf lauf = validiere(typischerFall());
  EXPECT_EQ(0, lauf.ergebnis);
  EXPECT_TRUE(lauf.befunde.empty()) << ::testing::PrintToString(lauf.befunde);
  // The whole capture is compared, so one additional line in this category fails the test too.
  EXPECT_EQ((std::vector<std::string>{"Einstieg >>TavoCheck.validate<< {{",
                                      "}} Ausstieg >>Plausa.validate erfolgreich<<"}),
            mitschnitt.texte());
}

TEST(ValidierungE2eTest, CharacterSetGateReportsOnlyItsFindings) {
  e2e::geladenesPlugin();  // registration lines are not part of the capture
  tavo::tools::LogMitschnitt mitschnitt({kServiceKategorie});
  FallDaten d;
  d.zeitraum = "201119";
  d.version = "";
  // Only the tabs or control character in BERATER_ORT and 81 should count here. The empty version,
  // the value -5 and Kz 38 must draw no finding, because the run ends at the gate.
  d.felder = {{"35", "-5"}, {"BERATER_ORT", "K\xF6ln\t\t\t"}, {"38", "1"}, {"81", "1\x1A"}};
  const Lauf lauf = validiere(d);
  EXPECT_EQ(1, lauf.ergebnis);
  EXPECT_EQ(
      (std::vector<std::string>{"formalePruefung 0/ZeichenNichtImZeichensatz N:BERATER_ORT (0,1,1)",
                                "formalePruefung 0/ZeichenNichtImZeichensatz N:81 (0,1,1)"}),
      lauf.befunde);
  ASSERT_EQ(2u, lauf.meldungen.size());
  // A hex escape takes in every hex digit that follows it, so the literal is cut after each one.
  // The pieces join to a single Latin-1 message.
  EXPECT_EQ(
      "Das Feld '$BERATER_ORT$' enth\xE4"
      "lt ein oder mehrere ung\xFC"
      "ltige Zeichen.",
      lauf.meldungen[0]);
  // A run stopped at the gate leaves the entry line without an exit line.
  EXPECT_EQ(std::vector<std::string>{"Einstieg >>TavoCheck.validate<< {{"}, mitschnitt.texte());
}

TEST(ValidierungE2eTest, EachStageReportsInOrder) {
  e2e::geladenesPlugin();  // registration lines are not part of the capture
  tavo::tools::LogMitschnitt mitschnitt({kServiceKategorie});
  // Kz 38 is a Kennzahl of data kind 57 only.
  const Lauf lauf = validiere(testing::fallMitBefundJederStufe("38"));
  EXPECT_EQ(1, lauf.ergebnis);
  EXPECT_EQ(testing::befundeJederStufe("38"), lauf.befunde);
  EXPECT_EQ(testing::meldungenJederStufe(), lauf.meldungen);
  // Unlike a run stopped at the gate, one that gets through the stages logs its exit line, here
  // the unsuccessful one.
  EXPECT_EQ((std::vector<std::string>{"Einstieg >>TavoCheck.validate<< {{",
                                      "}} Ausstieg >>Plausa.validate nicht erfolgreich<<"}),
            mitschnitt.texte());
}

// Calls validate directly and not through validiere, because the case itself is inspected after
// the run.
TEST(ValidierungE2eTest, Kz09SplitBecomesFieldsOfTheCase) {
  FallDaten d = typischerFall();
  d.felder[0].wert = "12345*Muster*Steuerberater*0301*12345*Firma X";
  // Present but empty: its presence brings the finding about Kz 09, and the split then fills it
  // with the last part, "Firma X".
  d.felder.push_back({"MANDANT_NAME", ""});
  auto fall = baueFall(d);
  PruefErgebnis ergebnis;
  // MANDANT_NAME is an address field: Kz 09 must then be the id alone.
  EXPECT_EQ(
      1, validierungsService()->validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr));
  EXPECT_EQ(std::vector<std::string>{"KZ09_ungueltig 115/115 L:??????? (0,1,1)"},
            befunde(ergebnis));
  // The parts are written into the case although the run returned 1. The fourth and fifth part,
  // 0301 and 12345, are joined without a separator to 030112345.
  EXPECT_EQ("Muster", feldWert(*fall, "BERATER_NACHNAME"));
  EXPECT_EQ("Steuerberater", feldWert(*fall, "BERATER_BEZEICHNUNG"));
  EXPECT_EQ("030112345", feldWert(*fall, "BERATER_TELEFON"));
  EXPECT_EQ("Firma X", feldWert(*fall, "MANDANT_NAME"));
}

// A refused value counts as absent later on: 83 is in the case yet reported as a missing mandatory
// field, and the accepted 36 lacks its partner because 35 was refused.
TEST(ValidierungE2eTest, RefusedKennzahlIsMissingForMandatoryAndPairStages) {
  FallDaten d = typischerFall();
  d.felder[2].wert = "-1.00";    // 36 accepted
  d.felder[3].wert = "0190.00";  // 83 refused: leading zero
  d.felder[1].wert = "01000";    // 35 refused: leading zero
  const Lauf lauf = validiere(d);
  EXPECT_EQ(1, lauf.ergebnis);
  EXPECT_EQ(
      (std::vector<std::string>{"Kennzahl_UStVA_Unzulaessige_Fuehrende_Null 199/199 L:35 (0,1,1)",
                                "Kennzahl_UStVA_Unzulaessige_Fuehrende_Null 199/199 L:83 (0,1,1)",
                                "Kennzahl_Pflicht_fehlt 90/90 N:83 (0,1,1)",
                                "Kennzahl_Paar_unvollstaendig 92/92 L:36 (0,1,1)"}),
      lauf.befunde);
}

TEST(ValidierungE2eTest, VersionAndKindsThroughTheService) {
  // One row is one run. The first two differ only in the version, 201101 against 201102, so the
  // version alone decides between finding and pass.
  const struct {
    int unterfallart;
    const char* zeitraum;
    const char* version;
    bool svz;
    std::vector<testing::TestFeld> felder;
    std::vector<std::string> erwartet;
  } kFaelle[] = {
      // Second half-year 2011 with Kz 78/79: only 201102.
      {58,
       "201109",
       "201101",
       false,
       {{"09", "12345"}, {"78", "1000"}, {"79", "190.00"}, {"83", "190.00"}},
       {"AnmSt_Version_ungueltig 170/170 L:??????? (0,1,1)"}},
      {58,
       "201109",
       "201102",
       false,
       {{"09", "12345"}, {"78", "1000"}, {"79", "190.00"}, {"83", "190.00"}},
       {}},
      // Kz 38 belongs to kind 57; an SVZ registration must carry it.
      {57, "201100", "201102", true, {{"09", "12345"}, {"38", "1000"}}, {}},
      {57,
       "201100",
       "201101",
       true,
       {{"09", "12345"}},
       {"Kennzahl_Pflicht_fehlt 90/90 N:38 (0,1,1)"}},
      {57,
       "201200",
       "201201",
       false,
       {{"09", "12345"}, {"38", "1000"}},
       {"Kennzahl_UStVA_Land_spez211 211/211 L:38 (0,1,1)"}},
      {58,
       "201203",
       "201201",
       false,
       {{"09", "12345"}, {"38", "1000"}, {"83", "1.00"}},
       {"Kennzahl_UStVA_Ungueltig 60/60 L:38 (0,1,1)"}},
  };
  for (const auto& f : kFaelle) {
    // Names the row in a failure message, since all rows share the same two expectations.
    SCOPED_TRACE(std::to_string(f.unterfallart) + " " + f.zeitraum + " " + f.version);
    FallDaten d;
    d.unterfallart = f.unterfallart;
    d.zeitraum = f.zeitraum;
    d.version = f.version;
    d.svz = f.svz;
    d.felder = f.felder;
    const Lauf lauf = validiere(d);
    // The return value follows from the findings: an empty list expects 0, any other 1.
    EXPECT_EQ(f.erwartet.empty() ? 0 : 1, lauf.ergebnis);
    EXPECT_EQ(f.erwartet, lauf.befunde);
  }
}

TEST(ValidierungE2eTest, TwoThreadsOnTheOneServiceGetTheFindingsOfSequentialRuns) {
  FallDaten a = typischerFall();
  a.felder.push_back({"BERATER_ORT", "Ulm"});
  FallDaten b;
  b.zeitraum = "201119";
  b.felder = {{"09", "1234567*x*y*1*2*z"},
              {"UNTERNEHMER_ORT", "Ulm"},
              {"35", "+5"},
              {"36", "19.00"},
              {"38", "1"}};
  // The sequential runs come first and serve as the reference for both threads.
  const Lauf erwartetA = validiere(a);
  const Lauf erwartetB = validiere(b);
  // Without findings in b, a mix-up of findings between the two threads could go unnoticed.
  ASSERT_FALSE(erwartetB.befunde.empty());

  constexpr int kRunden = 40;
  std::vector<Lauf> laeufeA;
  std::vector<Lauf> laeufeB;
  // Each thread appends to its own vector and only reads its input, so no lock is needed. The
  // expectations wait until both threads are joined.
  std::thread erster([&] {
    for (int i = 0; i < kRunden; ++i) laeufeA.push_back(validiere(a));
  });
  std::thread zweiter([&] {
    for (int i = 0; i < kRunden; ++i) laeufeB.push_back(validiere(b));
  });
  erster.join();
  zweiter.join();
  for (int i = 0; i < kRunden; ++i) {
    EXPECT_EQ(erwartetA.ergebnis, laeufeA[i].ergebnis);
    EXPECT_EQ(erwartetA.befunde, laeufeA[i].befunde);
    EXPECT_EQ(erwartetB.ergebnis, laeufeB[i].ergebnis);
    EXPECT_EQ(erwartetB.befunde, laeufeB[i].befunde);
    EXPECT_EQ(erwartetB.meldungen, laeufeB[i].meldungen);
  }
}

}  // namespace
}  // namespace plausa
