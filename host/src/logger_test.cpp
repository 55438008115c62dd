/*
 * Checks the logger through its public functions: which levels let a line through, where the line
 * goes, and how settings are saved, restored and read from TAVO_LOG. Levels and sink are
 * process-wide, so the tests share them, and the fixture clears both around every test that uses
 * it. The environment is read once per process, so that check runs in a child process and reports
 * back by exit status and standard error.
 */
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tavo {
namespace tools {
namespace {

using Texte = std::vector<std::string>;

class LoggerTest : public testing::Test {
 protected:
  // The first call also reads TAVO_LOG and then discards its levels, so a value set for the test
  // run does not influence the tests.
  void SetUp() override { Logger::resetLevels(); }
  void TearDown() override {
    Logger::resetLevels();
    // Sinks set in the tests capture locals of the test body by reference, so none may stay
    // installed after it.
    Logger::setSink(nullptr);
  }
};

TEST_F(LoggerTest, ConfiguredLevelEnablesItselfAndAbove) {
  EXPECT_EQ(nullptr, Logger::getInstance("t.a"));
  Logger::setLevel("t.a", 2);
  Logger* logger = Logger::getInstance("t.a");
  ASSERT_NE(nullptr, logger);
  EXPECT_EQ("t.a", logger->getKategorie());
  EXPECT_EQ(logger, Logger::getInstance("t.a"));  // one logger per category
  EXPECT_FALSE(logger->isEnabled(1));
  EXPECT_TRUE(logger->isEnabled(2));
  EXPECT_TRUE(logger->isEnabled(3));
  EXPECT_EQ(nullptr, Logger::getInstance("t.b"));
}

TEST_F(LoggerTest, SwitchingOffReachesLoggersHandedOutEarlier) {
  Logger::setLevel("t.a", 1);
  Logger* logger = Logger::getInstance("t.a");
  ASSERT_NE(nullptr, logger);
  // The pointer stays valid because loggers are not deleted. It reports the change because
  // isEnabled looks up the level on each call.
  Logger::setLevel("t.a", 0);
  EXPECT_EQ(nullptr, Logger::getInstance("t.a"));
  EXPECT_FALSE(logger->isEnabled(1));
  EXPECT_FALSE(logger->isEnabled(100));
  Logger::setLevel("t.a", -3);
  EXPECT_EQ(nullptr, Logger::getInstance("t.a"));
}

TEST_F(LoggerTest, StarSetsEveryCategoryAndSingleSettingsRefineIt) {
  Logger::setLevel("t.a", 1);
  Logger::setLevel("*", 2);  // replaces the single setting
  ASSERT_NE(nullptr, Logger::getInstance("t.a"));
  EXPECT_FALSE(Logger::getInstance("t.a")->isEnabled(1));
  ASSERT_NE(nullptr, Logger::getInstance("irgendeine"));
  // A single setting of 0 wins over "*" at 2, so t.b is off while t.c, which has no entry, falls
  // back to 2.
  Logger::setLevel("t.b", 0);
  EXPECT_EQ(nullptr, Logger::getInstance("t.b"));
  EXPECT_NE(nullptr, Logger::getInstance("t.c"));
  Logger::resetLevels();
  EXPECT_EQ(nullptr, Logger::getInstance("t.a"));
  EXPECT_EQ(nullptr, Logger::getInstance("t.c"));
}

TEST_F(LoggerTest, SinkReceivesEnabledLinesOnly) {
  std::vector<std::string> empfangen;
  Logger::setSink([&](const std::string& kategorie, int level, const std::string& zeile) {
    empfangen.push_back(kategorie + "|" + std::to_string(level) + "|" + zeile);
  });
  Logger::setLevel("t.a", 2);
  Logger* logger = Logger::getInstance("t.a");
  ASSERT_NE(nullptr, logger);
  logger->log("leise", 1);
  logger->log("laut", 2);
  EXPECT_EQ((Texte{"t.a|2|laut"}), empfangen);
}

TEST_F(LoggerTest, DefaultSinkWritesCategoryAndTextToStderr) {
  Logger::setSink([](const std::string&, int, const std::string&) {});
  Logger::setSink(nullptr);  // an empty sink restores standard error
  Logger::setLevel("t.a", 1);
  testing::internal::CaptureStderr();
  Logger::getInstance("t.a")->log("Einstieg >>x<< {{", 1);
  EXPECT_EQ("[t.a] Einstieg >>x<< {{\n", testing::internal::GetCapturedStderr());
}

TEST_F(LoggerTest, MitschnittCapturesWhileItLivesAndRestoresAfterwards) {
  Logger::setLevel("t.a", 2);
  std::vector<std::string> draussen;
  Logger::setSink(
      [&](const std::string&, int, const std::string& zeile) { draussen.push_back(zeile); });
  {
    // Level 1 replaces the outer level 2 for t.a, so "eins" is captured here although it would be
    // dropped outside.
    LogMitschnitt mitschnitt({"t.a", "t.b"}, 1);
    Logger::getInstance("t.a")->log("eins", 1);
    Logger::getInstance("t.b")->log("zwei", 3);
    ASSERT_EQ(2u, mitschnitt.zeilen().size());
    EXPECT_EQ("t.b", mitschnitt.zeilen()[1].kategorie);
    EXPECT_EQ(3, mitschnitt.zeilen()[1].level);
    EXPECT_EQ((Texte{"eins", "zwei"}), mitschnitt.texte());
  }
  EXPECT_EQ(nullptr, Logger::getInstance("t.b"));
  ASSERT_NE(nullptr, Logger::getInstance("t.a"));
  EXPECT_FALSE(Logger::getInstance("t.a")->isEnabled(1));
  Logger::getInstance("t.a")->log("drei", 2);
  // Only "drei" arrives: while the capture lived, its lines bypassed the outer sink.
  EXPECT_EQ((Texte{"drei"}), draussen);
}

TEST_F(LoggerTest, NullSettingsMeanTheStart) {
  Logger::setLevel("t.a", 1);
  Logger::setSink([](const std::string&, int, const std::string&) {});
  Logger::setEinstellungen(nullptr);
  EXPECT_EQ(nullptr, Logger::getInstance("t.a"));
  EXPECT_TRUE(Logger::alleAus());
}

TEST_F(LoggerTest, ConcurrentUseLosesNoLine) {
  LogMitschnitt mitschnitt({"t.a"});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 500; ++i) {
        Logger* logger = Logger::getInstance("t.a");
        if (logger != nullptr && logger->isEnabled(1)) logger->log("x", 1);
        // Each call takes the lock exclusively and changes the map in which the other threads look
        // up t.a. The level of t.a itself stays on, so all 4 * 500 lines must arrive.
        Logger::setLevel("t.other", i % 2);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(2000u, mitschnitt.zeilen().size());
}

// TAVO_LOG is read once, at the first use of the loggers, so the check runs
// in a fresh process.
void pruefeUmgebung() {
  // Must precede the first use of a logger. Blanks around an entry are trimmed and the empty entry
  // is skipped silently; "kaputt" (no '='), "t.x=y" (no number) and "=1" (no category) are
  // reported.
  setenv("TAVO_LOG", " t.a=2 ,*=3,t.aus=0,,kaputt,t.x=y,=1,t.b=1", 1);
  int fehler = 0;
  const auto pruefe = [&](bool bedingung, const char* was) {
    if (!bedingung) {
      std::fprintf(stderr, "failed: %s\n", was);
      ++fehler;
    }
  };
  Logger* a = Logger::getInstance("t.a");
  // "*" is applied before the single categories, so its later position in the text does not
  // override t.a.
  pruefe(a != nullptr && !a->isEnabled(1) && a->isEnabled(2), "t.a at level 2 despite *=3");
  Logger* b = Logger::getInstance("t.b");
  pruefe(b != nullptr && b->isEnabled(1), "t.b at level 1");
  Logger* rest = Logger::getInstance("t.rest");
  pruefe(rest != nullptr && !rest->isEnabled(2) && rest->isEnabled(3), "others at 3");
  pruefe(Logger::getInstance("t.aus") == nullptr, "t.aus off");
  pruefe(Logger::getInstance("t.x") != nullptr, "malformed t.x=y leaves the * level");
  setenv("TAVO_LOG", "*=0", 1);
  pruefe(Logger::getInstance("t.rest") != nullptr, "read once");
  Logger::resetLevels();
  pruefe(Logger::getInstance("t.a") == nullptr, "reset forgets TAVO_LOG");
  std::exit(fehler == 0 ? 0 : 1);
}

// Uses no fixture, since LoggerTest's SetUp would read the environment before the variable is set.
TEST(LoggerUmgebungTest, ReadsTavoLogOnceAtFirstUse) {
  // This style starts the test binary anew for the child; a plain fork would inherit the already
  // read environment from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(pruefeUmgebung(), testing::ExitedWithCode(0),
              "ignoring \"kaputt\".*\n.*ignoring \"t.x=y\".*\n.*ignoring \"=1\"");
}

}  // namespace
}  // namespace tools
}  // namespace tavo
