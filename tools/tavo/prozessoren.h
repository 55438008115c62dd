#ifndef TAVO_TOOLS_PROZESSOREN_H_
#define TAVO_TOOLS_PROZESSOREN_H_

// Header only, so that programs beside tavo (the benchmarks) count the
// processors the same way without linking the command-line units.

#include <sched.h>

namespace tavo {
namespace cli {

// The processors this process may run on (at least 1).
inline int getNutzbareProzessoren() {
  cpu_set_t menge;
  CPU_ZERO(&menge);
  if (sched_getaffinity(0, sizeof(menge), &menge) != 0) return 1;
  const int anzahl = CPU_COUNT(&menge);
  return anzahl > 0 ? anzahl : 1;
}

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_PROZESSOREN_H_
