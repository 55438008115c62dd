#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tavo/sitzung.h"

namespace tavo {
namespace sitzung {
namespace {

TEST(SitzungConcurrencyTest, FirstUseGetsOneServicePerKindAndYear) {
  Sitzung sitzung;
  std::string fehler;
  ASSERT_TRUE(sitzung.lade(TAVO_PLUGIN_DATEI, &fehler)) << fehler;
  // Every thread meets the kinds and years for the first time at once; each
  // must see the one entry, and a year without a service its one message.
  constexpr int kThreads = 16;
  const int kJahre[] = {2009, 2010, 2012, 2030};
  std::vector<std::vector<const Ziel*>> gesehen(kThreads);
  std::vector<std::vector<const void*>> feldInfos(kThreads);
  std::vector<const void*> aufbauten(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (const int jahr : kJahre) {
        gesehen[t].push_back(&sitzung.findeZiel(58, jahr));
        std::string fehler;
        feldInfos[t].push_back(sitzung.findeFeldInfo(58, jahr, &fehler, nullptr));
      }
      // Built outside the lock: one of the layouts built at once is kept.
      std::string fehler;
      aufbauten[t] = sitzung.findeAufbau(58, Veranlagungszeitraum("201105", "YYYYZZ"), &fehler);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 1; t < kThreads; ++t) {
    EXPECT_EQ(gesehen[0], gesehen[t]);
    EXPECT_EQ(feldInfos[0], feldInfos[t]);
    EXPECT_EQ(aufbauten[0], aufbauten[t]);
  }
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(Status::kOk, gesehen[0][j]->status);
    EXPECT_EQ(Quelle::kPlugin, gesehen[0][j]->quelle);
    EXPECT_NE(nullptr, gesehen[0][j]->validierung);
    EXPECT_NE(nullptr, feldInfos[0][j]);
  }
  // The plug-in has one validation service for all its years.
  EXPECT_EQ(gesehen[0][0]->validierung, gesehen[0][1]->validierung);
  EXPECT_EQ(Status::kNichtUnterstuetzt, gesehen[0][3]->status);
  EXPECT_EQ(nullptr, gesehen[0][3]->validierung);
  EXPECT_EQ(nullptr, feldInfos[0][3]);
  EXPECT_NE(nullptr, aufbauten[0]);
}

}  // namespace
}  // namespace sitzung
}  // namespace tavo
