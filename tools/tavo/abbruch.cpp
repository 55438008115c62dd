#include "abbruch.h"

#include <signal.h>

#include <atomic>

namespace tavo {
namespace cli {
namespace {

std::atomic<bool> gAbgebrochen(false);
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");

void merkeAbbruch(int) { gAbgebrochen.store(true); }

}  // namespace

void fangeAbbruchAb() {
  struct sigaction aktion = {};
  aktion.sa_handler = merkeAbbruch;
  sigemptyset(&aktion.sa_mask);
  // Reads go on after the signal (the flag is looked at between cases); the
  // handler is used once, so that a second signal ends the program.
  aktion.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &aktion, nullptr);
  sigaction(SIGTERM, &aktion, nullptr);
}

bool istAbgebrochen() { return gAbgebrochen.load(); }

}  // namespace cli
}  // namespace tavo
