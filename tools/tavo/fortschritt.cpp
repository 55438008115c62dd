/*
 * Draws a progress line on a terminal and overwrites it in place. melde decides by time whether to
 * draw, and sichtbar_ carries the length of the shown line to the next drawing or to loesche,
 * which blanks it. The destructor clears too, so no line outlives the object.
 */
#include "fortschritt.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "ausgabe.h"

namespace tavo {
namespace cli {
namespace {

constexpr std::chrono::milliseconds kAbstand(250);

// An empty NO_COLOR counts as not set, and a missing TERM does not prevent drawing.
bool darfZeigen() {
  if (::isatty(STDERR_FILENO) != 1) return false;
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && *noColor != '\0') return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

}  // namespace

Fortschritt::Fortschritt() : Fortschritt(darfZeigen(), stderr, std::chrono::seconds(1)) {}

Fortschritt::Fortschritt(bool aktiv, std::FILE* ziel, std::chrono::milliseconds verzoegerung)
    : aktiv_(aktiv),
      ziel_(ziel),
      verzoegerung_(verzoegerung),
      start_(std::chrono::steady_clock::now()),
      zuletzt_(start_),
      ausgabeAufTerminal_(aktiv && ::isatty(STDOUT_FILENO) == 1) {}

Fortschritt::~Fortschritt() { loesche(); }

void Fortschritt::melde(long anzahl, const std::string& datei, long gesamt, bool ungefaehr) {
  if (!aktiv_) return;
  const auto jetzt = std::chrono::steady_clock::now();
  // loesche leaves gezeichnet_ and zuletzt_ alone, so a cleared line also waits out the interval
  // before it returns.
  if (jetzt - start_ < verzoegerung_ || (gezeichnet_ && jetzt - zuletzt_ < kAbstand)) return;
  zuletzt_ = jetzt;
  gezeichnet_ = true;
  std::string zeile = "tavo: " + std::to_string(anzahl);
  // An estimate below the count already done says nothing: left out.
  if (gesamt >= 0 && !(ungefaehr && gesamt < anzahl)) {
    zeile += (ungefaehr ? " of about " : " of ") + std::to_string(gesamt);
  }
  zeile += " cases validated, in " + nameFuerAnzeige(datei);
  // One line: a long name is shortened at its start, where paths differ least.
  constexpr std::size_t kBreite = 78;
  if (zeile.size() > kBreite) {
    const std::size_t vorne = zeile.find(", in ") + 5;
    const std::size_t weg = zeile.size() - kBreite + 3;
    // A line of 100 bytes loses 25 and gains 3 dots, giving 78. The loop then skips UTF-8
    // continuation bytes, so that no character is cut in half.
    std::size_t ab = vorne + weg;
    while (ab < zeile.size() && (static_cast<unsigned char>(zeile[ab]) & 0xC0) == 0x80) ++ab;
    if (ab < zeile.size()) zeile = zeile.substr(0, vorne) + "..." + zeile.substr(ab);
  }
  std::string ausgabe = "\r" + zeile;
  // Blanks cover the rest of a longer predecessor: after 60 characters, a line of 52 gets 8.
  if (zeile.size() < sichtbar_) ausgabe += std::string(sichtbar_ - zeile.size(), ' ');
  std::fputs(ausgabe.c_str(), ziel_);
  std::fflush(ziel_);
  sichtbar_ = zeile.size();
}

void Fortschritt::loescheFuerAusgabe() {
  if (ausgabeAufTerminal_) loesche();
}

void Fortschritt::loesche() {
  if (sichtbar_ == 0) return;
  std::fputs(("\r" + std::string(sichtbar_, ' ') + "\r").c_str(), ziel_);
  std::fflush(ziel_);
  sichtbar_ = 0;
}

}  // namespace cli
}  // namespace tavo
