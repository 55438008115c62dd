/*
 * Checks the option rules of the validation base through two derived services: one adds keys to
 * the protected set, the other replaces the support check. Each test uses a fresh service, so no
 * stored option carries over. The fixed status answer is tested last.
 */
#include "frame/validierungs_service.h"

#include <gtest/gtest.h>

namespace tavo {
namespace pluginbasis {
namespace intern {
namespace {

class TestValidierung : public ValidierungsService {
 public:
  int validate(tavo::data::TaVoSteuerFallBase&, const Unterfallart&, int, PruefErgebnis&,
               const std::string&, void*) override {
    return 0;
  }
  // Opens the protected set to the tests, as a derived service would fill it.
  void unterstuetze(int key) { unterstuetzteOptionen.insert(key); }
};

// Widens the supported keys through the virtual isOptionSupported only.
class BreiteValidierung : public TestValidierung {
 public:
  bool isOptionSupported(const int& key) override { return key == 7; }
};

TEST(ValidierungsServiceTest, FreshServiceSupportsAndStoresNothing) {
  TestValidierung service;
  // Negative, zero and large keys are tried as well, since no range is special; trying to set each
  // one must leave nothing behind.
  for (int key : {-1, 0, 1, 3, 4, 1000}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(service.isOptionSupported(key));
    EXPECT_FALSE(service.setOption(key, true));
    EXPECT_FALSE(service.getOption(key));
  }
}

TEST(ValidierungsServiceTest, SetOptionStoresOnlySupportedKeys) {
  TestValidierung service;
  service.unterstuetze(3);
  EXPECT_TRUE(service.setOption(3, true));
  EXPECT_TRUE(service.getOption(3));
  // Key 3 being supported must not let its neighbour 4 through.
  EXPECT_FALSE(service.setOption(4, true));
  EXPECT_FALSE(service.getOption(4));
  // Overwriting keeps the last value.
  EXPECT_TRUE(service.setOption(3, false));
  // A stored false reads the same as a missing key; setOption's true result is what shows that the
  // write was accepted.
  EXPECT_FALSE(service.getOption(3));
  EXPECT_TRUE(service.setOption(3, true));
  EXPECT_TRUE(service.getOption(3));
}

TEST(ValidierungsServiceTest, SetOptionAsksTheVirtualCheck) {
  BreiteValidierung service;
  // Key 7 is not in the set, so this passes only if setOption asks the override.
  EXPECT_TRUE(service.setOption(7, true));
  EXPECT_TRUE(service.getOption(7));
  service.unterstuetze(3);  // the override ignores the set
  EXPECT_FALSE(service.setOption(3, true));
  EXPECT_FALSE(service.getOption(3));
}

TEST(ValidierungsServiceTest, GetStatusAnswersFourWhateverItIsGiven) {
  TestValidierung service;
  // Gives the last argument a non-null address, in contrast to the nullptr call.
  int daten = 0;
  EXPECT_EQ(4, service.getStatus(0, 0, "", nullptr));
  EXPECT_EQ(4, service.getStatus(-1, 99, "irgendwas", &daten));
}

}  // namespace
}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
