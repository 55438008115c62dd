/*
 * Checks that work spread over threads comes out in input order and stays within the limits on
 * item count and bytes. The tests give numbered items from the test thread, let the work step
 * compute a checkable value, and record the order in which the handing-on step sees them. beende()
 * has to come before the results are read: it waits for the items and joins the workers, so the
 * plain vector needs no lock afterwards.
 */
#include "geordnete_arbeit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tavo {
namespace cli {
namespace {

struct Posten {
  int nummer;
  int quadrat = 0;
};

TEST(GeordneteArbeitTest, HandsItemsOnInInputOrderWithABoundedWindow) {
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    constexpr std::size_t kFenster = 16;
    std::atomic<int> inArbeit{0};
    std::atomic<int> hoechstens{0};
    std::atomic<long> gegeben{0};
    std::vector<int> reihenfolge;
    std::atomic<long> weitergegeben{0};
    long maxUnterwegs = 0;
    {
      GeordneteArbeit<Posten> arbeit(
          threads, kFenster,
          [&](Posten& p) {
            const int jetzt = ++inArbeit;
            int alt = hoechstens.load();
            // A failed exchange reloads `alt`, so the loop ends once this thread has stored its
            // count or another has stored one at least as high.
            while (jetzt > alt && !hoechstens.compare_exchange_weak(alt, jetzt)) {
            }
            // Slowing every seventh item lets later ones finish first, so the order has to come
            // from the pool and not from luck.
            if (p.nummer % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            p.quadrat = p.nummer * p.nummer;
            --inArbeit;
          },
          [&](Posten& p) {
            EXPECT_EQ(p.nummer * p.nummer, p.quadrat);
            reihenfolge.push_back(p.nummer);
            ++weitergegeben;
          });
      for (int i = 0; i < 3000; ++i) {
        arbeit.gib(std::unique_ptr<Posten>(new Posten{i}));
        ++gegeben;
        // An item counts as given only after gib() returns and may be handed on before that, so
        // the difference can come out too low but not above the window.
        maxUnterwegs = std::max(maxUnterwegs, gegeben.load() - weitergegeben.load());
      }
      arbeit.beende();
    }
    ASSERT_EQ(3000u, reihenfolge.size());
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(i, reihenfolge[i]);
    EXPECT_LE(maxUnterwegs, static_cast<long>(kFenster));
    EXPECT_LE(hoechstens.load(), threads);
  }
}

// Batches: what fits into one stays on the calling thread; more keeps input
// order across batches, a taken-back item is neither worked nor handed on.
TEST(Chargen, OneBatchOnTheCallerMoreInOrderOnThreads) {
  for (const int anzahl : {5, 9, 1001}) {
    const std::thread::id aufrufer = std::this_thread::get_id();
    std::vector<int> reihenfolge;
    bool fremderThread = false;
    Chargen<int> chargen(
        10, 4, 8,
        [&](int& n) {
          if (std::this_thread::get_id() != aufrufer) fremderThread = true;
          n *= 2;
        },
        [&](int& n) { reihenfolge.push_back(n); });
    for (int i = 0; i < anzahl; ++i) chargen.neu() = i;
    // With 9 items this one makes the batch exactly full at 10, which still starts no thread; only
    // an eleventh neu() would.
    chargen.neu() = -1;
    chargen.zurueck();
    chargen.beende();
    ASSERT_EQ(static_cast<std::size_t>(anzahl), reihenfolge.size()) << anzahl;
    for (int i = 0; i < anzahl; ++i) ASSERT_EQ(2 * i, reihenfolge[i]) << anzahl;
    EXPECT_EQ(anzahl > 10, fremderThread) << anzahl;
  }
}

TEST(GeordneteArbeitTest, BoundsTheBytesInFlight) {
  constexpr std::size_t kMaxBytes = 1000;
  std::mutex mutex;
  std::size_t unterwegs = 0;
  std::size_t hoechstens = 0;
  std::vector<int> reihenfolge;
  {
    GeordneteArbeit<Posten> arbeit(
        4, 64,
        [&](Posten& p) {
          std::lock_guard<std::mutex> lock(mutex);
          hoechstens = std::max(hoechstens, unterwegs);
          p.quadrat = p.nummer * p.nummer;
        },
        [&](Posten& p) {
          std::lock_guard<std::mutex> lock(mutex);
          // The item does not carry its size, so this must repeat the rule used when it was given.
          unterwegs -= static_cast<std::size_t>(p.nummer % 5 == 0 ? 2000 : 300);
          reihenfolge.push_back(p.nummer);
        },
        kMaxBytes);
    for (int i = 0; i < 500; ++i) {
      // Every fifth item is bigger than the bound: it goes alone.
      const std::size_t bytes = i % 5 == 0 ? 2000 : 300;
      {
        // Released before gib(), which may wait for an item to be handed on; that step takes this
        // same mutex, so holding it here would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        unterwegs += bytes;
      }
      // Three small items make 900 bytes and fit; a fourth would make 1200 and waits.
      arbeit.gib(std::unique_ptr<Posten>(new Posten{i}), bytes);
    }
    arbeit.beende();
  }
  ASSERT_EQ(500u, reihenfolge.size());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(i, reihenfolge[i]);
  // In flight: one big item alone, or small ones within the bound; the one
  // being given is counted here before gib() lets it in.
  EXPECT_LE(hoechstens, 2000u + 2000u);
}

}  // namespace
}  // namespace cli
}  // namespace tavo
