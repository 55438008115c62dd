#include "abbruch.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace tavo {
namespace cli {
namespace {

// The time the run has after the first signal to stop by itself. While it
// still hands cases on (a slow machine finishing the lines in flight), the
// time is given again, up to kFristenMax times, so that no line is cut; a run
// that hands nothing on (its output a pipe nobody reads) ends after one.
constexpr long kFristNs = 700L * 1000 * 1000;
constexpr int kFristenMax = 5;

std::atomic<bool> gAbgebrochen(false);
std::atomic<bool> gGemeldet(false);  // the interrupted line is taken
std::atomic<long> gFaelle(0);
// The count when the deadline was last set, and how often it was set; the
// handlers may run on any thread.
std::atomic<long> gFaelleBeiFrist(0);
std::atomic<int> gFristen(0);
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");
static_assert(std::atomic<long>::is_always_lock_free, "the count is read in a signal handler");
timer_t gFrist;
bool gHatFrist = false;
bool gTerminal = false;  // standard error shows a progress line to clear

void schreibe(const char* text, std::size_t laenge) {
  while (laenge > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, laenge);
    if (n <= 0) return;
    text += n;
    laenge -= static_cast<std::size_t>(n);
  }
}

void setzeFrist() {
  gFaelleBeiFrist.store(gFaelle.load());
  gFristen.fetch_add(1);
  itimerspec frist = {};
  frist.it_value.tv_nsec = kFristNs;
  timer_settime(gFrist, 0, &frist, nullptr);
}

// The deadline passed: only async-signal-safe calls from here on.
void fristVorbei(int) {
  if (gGemeldet.load()) return;
  if (gFaelle.load() != gFaelleBeiFrist.load() && gFristen.load() < kFristenMax) {
    setzeFrist();
    return;
  }
  if (gGemeldet.exchange(true)) return;
  char zeile[96];
  std::size_t n = 0;
  const auto haenge = [&](const char* t) {
    while (*t != '\0' && n < sizeof zeile) zeile[n++] = *t++;
  };
  if (gTerminal) haenge("\r\033[K");
  haenge("tavo: interrupted after ");
  long faelle = gFaelle.load();
  char ziffern[24];
  std::size_t k = 0;
  do {
    ziffern[k++] = static_cast<char>('0' + faelle % 10);
    faelle /= 10;
  } while (faelle > 0 && k < sizeof ziffern);
  while (k > 0 && n < sizeof zeile) zeile[n++] = ziffern[--k];
  haenge(gFaelle.load() == 1 ? " case\n" : " cases\n");
  schreibe(zeile, n);
  _exit(130);
}

void merkeAbbruch(int) {
  gAbgebrochen.store(true);
  if (gHatFrist) setzeFrist();
}

}  // namespace

void fangeAbbruchAb() {
  gTerminal = ::isatty(STDERR_FILENO) == 1;
  struct sigaction ablauf = {};
  ablauf.sa_handler = fristVorbei;
  sigemptyset(&ablauf.sa_mask);
  sigaction(SIGALRM, &ablauf, nullptr);
  sigevent ereignis = {};
  ereignis.sigev_notify = SIGEV_SIGNAL;
  ereignis.sigev_signo = SIGALRM;
  gHatFrist = timer_create(CLOCK_MONOTONIC, &ereignis, &gFrist) == 0;

  struct sigaction aktion = {};
  aktion.sa_handler = merkeAbbruch;
  sigemptyset(&aktion.sa_mask);
  // Reads go on after the signal (the flag is looked at between pieces and
  // while input is waited for); the handler is used once, so that a second
  // signal ends the program.
  aktion.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &aktion, nullptr);
  sigaction(SIGTERM, &aktion, nullptr);
}

bool istAbgebrochen() { return gAbgebrochen.load(); }

void merkeAbbruchFaelle(long faelle) { gFaelle.store(faelle, std::memory_order_relaxed); }

bool beanspruchtAbbruchMeldung() { return !gGemeldet.exchange(true); }

}  // namespace cli
}  // namespace tavo
