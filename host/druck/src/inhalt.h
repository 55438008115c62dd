#ifndef TAVO_DRUCK_SRC_INHALT_H_
#define TAVO_DRUCK_SRC_INHALT_H_

// The content of one page or form object as PDF operators, in points from
// the bottom left corner, and the metrics of the fonts it measures with.

#include <cstdio>
#include <string>

#include "vorbereitung.h"

namespace tavo {
namespace druck {

constexpr double kPunkteJeMm = 72.0 / 25.4;
constexpr int kSchriftAnzahl = 6;  // Sans and Mono, each normal, bold and italic

// The font of a style: 0 to 5, also its resource name "/F0" to "/F5".
inline int schriftNummer(Schrift schrift, Schnitt schnitt) {
  const int j = schnitt == Schnitt::kNormal ? 0 : schnitt == Schnitt::kFett ? 1 : 2;
  return (schrift == Schrift::kSans ? 0 : 3) + j;
}

// One font's metrics in thousandths of its size, per WinAnsi code.
struct Schriftmass {
  int breite[256] = {};
  double oberlaenge = 0;   // ascent, positive
  double unterlaenge = 0;  // descent, negative
};

class Inhalt {
 public:
  const std::string& bytes() const { return text_; }
  unsigned schriften() const { return schriften_; }  // bit i: font i in use

  void zahl(double wert) {
    char puffer[32];
    std::snprintf(puffer, sizeof(puffer), "%.3f", wert);
    std::string z = puffer;
    while (!z.empty() && z.back() == '0') z.pop_back();
    if (!z.empty() && z.back() == '.') z.pop_back();
    if (z == "-0") z = "0";
    text_ += z;
    text_ += ' ';
  }
  void op(const char* name) {
    text_ += name;
    text_ += '\n';
  }
  void fuellFarbe(const Farbe& f) { farbe(f, "rg"); }
  void strichFarbe(const Farbe& f) { farbe(f, "RG"); }
  void rechteck(double x, double y, double b, double h) {
    zahl(x);
    zahl(y);
    zahl(b);
    zahl(h);
    op("re");
  }
  void schrift(int nummer, double groesse) {
    schriften_ |= 1u << nummer;
    text_ += "/F" + std::to_string(nummer) + ' ';
    zahl(groesse);
    op("Tf");
  }
  // A string of WinAnsi bytes, escaped for a PDF string.
  void text(const std::string& bytes) {
    text_ += '(';
    for (const char c : bytes) {
      if (c == '(' || c == ')' || c == '\\') text_ += '\\';
      text_ += c;
    }
    text_ += ") Tj\n";
  }

 private:
  void farbe(const Farbe& f, const char* name) {
    zahl(f.r);
    zahl(f.g);
    zahl(f.b);
    op(name);
  }

  std::string text_;
  unsigned schriften_ = 0;
};

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_SRC_INHALT_H_
