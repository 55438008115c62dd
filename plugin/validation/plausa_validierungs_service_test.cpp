/*
 * Runs the service as the host does, through the interface behind getValidierungsService, and
 * checks its identity, its fixed answers and two ways a run can fail. A run passes the character
 * set gate first and the validator second, so the findings and the captured log lines together
 * show how far it came.
 */
#include "validation/plausa_validierungs_service.h"

#include <gtest/gtest.h>

#include <thread>

#include "plausa/testing/test_faelle.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavoplugin::iface::IValidierungsService;
using testing::baueFall;
using testing::befunde;
using testing::FallDaten;

const char kKategorie[] = "Brisko.PlausaValidierungsService";

// Registered during static initialisation, so its set-up runs before the first test can cause the
// service to be created. GoogleTest takes ownership of the object.
const ::testing::Environment* const kServiceLogger =
    ::testing::AddGlobalTestEnvironment(new testing::ServiceLoggerVorbereitung);

IValidierungsService& dienst() {
  auto* service = dynamic_cast<IValidierungsService*>(getValidierungsService());
  EXPECT_NE(nullptr, service);
  return *service;
}

TEST(PlausaValidierungsServiceTest, IsOneLiveObject) {
  // Two first requests at once still make one object.
  tavo::tavoplugin::iface::IService* nebenlaeufig = nullptr;
  std::thread anderer([&nebenlaeufig] { nebenlaeufig = getValidierungsService(); });
  tavo::tavoplugin::iface::IService* erster = getValidierungsService();
  // The join must come before the comparison: only then is the other thread's write to
  // `nebenlaeufig` complete and visible.
  anderer.join();
  EXPECT_EQ(erster, nebenlaeufig);
  ASSERT_NE(nullptr, erster);
  EXPECT_EQ(erster, getValidierungsService());
  EXPECT_TRUE(erster->isAlive());
  EXPECT_NE(nullptr, dynamic_cast<PlausaValidierungsService*>(erster));
}

TEST(PlausaValidierungsServiceTest, SupportsNoOptionsAndAnswersStatusZero) {
  IValidierungsService& service = dienst();
  for (const int key : {-1, 0, 1, 3, 4, 1000}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(service.isOptionSupported(key));
    EXPECT_FALSE(service.setOption(key, true));
    EXPECT_FALSE(service.getOption(key));
  }
  EXPECT_EQ(0, service.getStatus(0, 0, "", nullptr));
  EXPECT_EQ(0, service.getStatus(-7, 99, "x", &service));
}

TEST(PlausaValidierungsServiceTest, CharacterSetGateStopsTheRun) {
  tavo::tools::LogMitschnitt mitschnitt({kKategorie, "tavo.ust.lstvalidator"});
  FallDaten d;
  // Period code 19, a one-character version and a Kz 09 of length 1 beside BERATER_ORT would each
  // earn a finding from the validator; none of them may show up below.
  d.zeitraum = "201119";
  d.version = "x";
  d.felder = {{"35", "+5"}, {"BERATER_ORT", "a\tb\nc"}, {"81", "\xA0"}, {"09", "1"}};
  auto fall = baueFall(d);
  PruefErgebnis ergebnis;
  EXPECT_EQ(1, dienst().validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr));
  EXPECT_EQ(
      (std::vector<std::string>{"formalePruefung 0/ZeichenNichtImZeichensatz N:BERATER_ORT (0,1,1)",
                                "formalePruefung 0/ZeichenNichtImZeichensatz N:81 (0,1,1)"}),
      befunde(ergebnis));
  // The validator's category is captured too, so the lone line shows that validateMit was not
  // entered. A refused run also writes no exit line.
  EXPECT_EQ(std::vector<std::string>{"Einstieg >>TavoCheck.validate<< {{"}, mitschnitt.texte());
}

TEST(PlausaValidierungsServiceTest, FindingsOfTheValidatorGiveOneAndTheFailureExitLine) {
  tavo::tools::LogMitschnitt mitschnitt({kKategorie});
  FallDaten d;
  // The place name passes the gate, so the findings come from the validator.
  d.felder = {{"BERATER_ORT", "Ulm"}};
  auto fall = baueFall(d);
  PruefErgebnis ergebnis;
  EXPECT_EQ(1, dienst().validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr));
  EXPECT_TRUE(ergebnis.hatFehler());
  EXPECT_EQ(fall.get(), ergebnis.getSteuerFall());
  EXPECT_EQ((std::vector<std::string>{"Einstieg >>TavoCheck.validate<< {{",
                                      "}} Ausstieg >>Plausa.validate nicht erfolgreich<<"}),
            mitschnitt.texte());
}

}  // namespace
}  // namespace plausa
