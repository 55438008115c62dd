// The first requests for the two long-lived services of the loaded
// libplausa.so arriving on eight threads at once: each service is created
// exactly once and every thread receives the same object. The program must
// be the first to ask for them, so this test has a program of its own.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin_fixture.h"
#include "tavo/iface/service.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavoplugin::iface::IService;

constexpr int kThreads = 8;

// Releases all waiting threads together once the last of them has arrived.
class Startlinie {
 public:
  explicit Startlinie(int anzahl) : offen_(anzahl) {}
  void ankommenUndWarten() {
    std::unique_lock<std::mutex> halten(sperre_);
    if (--offen_ == 0) {
      los_.notify_all();
      return;
    }
    los_.wait(halten, [this] { return offen_ == 0; });
  }

 private:
  std::mutex sperre_;
  std::condition_variable los_;
  int offen_;
};

TEST(NebenlaeufigkeitTest, FirstRequestsAtOnceCreateEachServiceOnce) {
  tavo::host::PluginLoader& loader = e2e::geladenesPlugin();
  const std::string validierung = e2e::factoryVon(loader.getRegistrierung(), "validierung");
  const std::string feldInfo = e2e::factoryVon(loader.getRegistrierung(), "feldinfo");

  // The field table writes its constructor lines once per construction; the
  // field-information service holds one.
  tavo::tools::LogMitschnitt mitschnitt({"tavodata.tavo.master.data.impl.FeldTabelle"});
  Startlinie start(kThreads);
  std::vector<IService*> validierungsDienste(kThreads, nullptr);
  std::vector<IService*> feldInfoDienste(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::string fehler;
      start.ankommenUndWarten();
      // Half the threads ask in the other order, so that both services see
      // concurrent first requests.
      if (t % 2 == 0) {
        validierungsDienste[t] = loader.erzeugeService(validierung, &fehler);
        feldInfoDienste[t] = loader.erzeugeService(feldInfo, &fehler);
      } else {
        feldInfoDienste[t] = loader.erzeugeService(feldInfo, &fehler);
        validierungsDienste[t] = loader.erzeugeService(validierung, &fehler);
      }
    });
  }
  for (std::thread& t : threads) t.join();

  ASSERT_NE(nullptr, validierungsDienste[0]);
  ASSERT_NE(nullptr, feldInfoDienste[0]);
  EXPECT_NE(validierungsDienste[0], feldInfoDienste[0]);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(validierungsDienste[0], validierungsDienste[t]) << t;
    EXPECT_EQ(feldInfoDienste[0], feldInfoDienste[t]) << t;
  }
  EXPECT_TRUE(validierungsDienste[0]->isAlive());
  EXPECT_TRUE(feldInfoDienste[0]->isAlive());
  std::size_t konstruktionen = 0;
  for (const std::string& text : mitschnitt.texte()) {
    if (text.rfind("Konstruktor Einstieg >>", 0) == 0) ++konstruktionen;
  }
  EXPECT_EQ(1u, konstruktionen) << ::testing::PrintToString(mitschnitt.texte());
  // Later requests get the same objects.
  std::string fehler;
  EXPECT_EQ(validierungsDienste[0], loader.erzeugeService(validierung, &fehler));
  EXPECT_EQ(feldInfoDienste[0], loader.erzeugeService(feldInfo, &fehler));
}

}  // namespace
}  // namespace plausa
