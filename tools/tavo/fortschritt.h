#ifndef TAVO_TOOLS_FORTSCHRITT_H_
#define TAVO_TOOLS_FORTSCHRITT_H_

#include <chrono>
#include <cstdio>
#include <string>

namespace tavo {
namespace cli {

// A progress line on standard error, redrawn in place at most four times a
// second. It shows only when standard error is a terminal that can take a
// carriage return (not TERM=dumb), NO_COLOR is not set, and the run has taken
// longer than a second. Not thread-safe: one caller at a time.
class Fortschritt {
 public:
  // Decides from the environment whether the line may be shown.
  Fortschritt();
  // For tests: shown on `ziel` when `aktiv`, with the given delay.
  Fortschritt(bool aktiv, std::FILE* ziel, std::chrono::milliseconds verzoegerung);
  ~Fortschritt();

  // Reports that `anzahl` cases are done, the last of them in `datei`, of
  // `gesamt` in all (-1 when not known; an estimate when `ungefaehr`);
  // redraws when it is time.
  void melde(long anzahl, const std::string& datei, long gesamt = -1, bool ungefaehr = false);
  // Removes the line, so that other output can follow; call before writing
  // to standard error.
  void loesche();
  // The same before writing to standard output, needed only when that is a
  // terminal too.
  void loescheFuerAusgabe();

  bool istAktiv() const { return aktiv_; }

 private:
  bool aktiv_;
  std::FILE* ziel_;
  std::chrono::milliseconds verzoegerung_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point zuletzt_;
  bool ausgabeAufTerminal_;
  bool gezeichnet_ = false;
  std::size_t sichtbar_ = 0;  // characters of the line now shown
};

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FORTSCHRITT_H_
