#ifndef TAVO_DRUCK_SRC_ZEICHNER_H_
#define TAVO_DRUCK_SRC_ZEICHNER_H_

// Drawing the parts of a prepared form, the draft mark and text into the
// content of a page.

#include <string>
#include <vector>

#include "grundlage.h"
#include "inhalt.h"
#include "tavo/druck/druck.h"
#include "vorbereitung.h"
#include "werte.h"

namespace tavo {
namespace druck {

// ISO 8859-15 text in WinAnsiEncoding, the encoding of the fonts.
std::string winAnsi(const std::string& latin9);

// A horizontal line a text must not touch: its height and the stretch it
// covers, in millimetres from the top left corner.
struct Kante {
  double y, links, rechts, halb;  // halb: half the stroke width
  std::size_t von;                // the step that draws it
};

// Draws into one Inhalt: the element kinds of a form, the draft mark and the
// findings, measured with the Grundlage's fonts. Positions in millimetres
// from the top left corner of a page `seitenHoehe` high.
class Zeichner {
 public:
  Zeichner(const Grundlage& grundlage, Inhalt* inhalt, double seitenHoehe)
      : g_(grundlage), inhalt_(*inhalt), seitenHoehe_(seitenHoehe) {}

  // Values cut on this page are reported here, as page `seite`.
  void meldeKuerzungen(std::vector<Kuerzung>* kuerzungen, int seite) {
    kuerzungen_ = kuerzungen;
    seite_ = seite;
  }

  void fest(const Formular& formular, const Seite& seite);
  void werte(const Formular& formular, const Seite& seite, const Werte& werte,
             const std::vector<Cent>& betraege, const std::vector<std::string>& roh);
  void entwurf(double breiteMm);
  // Text wrapped into the width `b` from `y` on; the height it took.
  double absatz(const Stil& st, double x, double y, double b, const std::string& text,
                double groesse = 0);
  void linie(const Stil& st, double x1, double y1, double x2, double y2);

 private:
  double px(double mm) const { return mm * kPunkteJeMm; }
  double py(double mm) const { return (seitenHoehe_ - mm) * kPunkteJeMm; }
  static double mm(double groesse, double tausendstel) {
    return tausendstel * groesse / 1000.0 / kPunkteJeMm;
  }
  double breite(int schrift, double groesse, const std::string& text) const {
    long summe = 0;
    for (const char c : text) summe += g_.mass(schrift).breite[static_cast<unsigned char>(c)];
    return mm(groesse, static_cast<double>(summe));
  }
  // How many bytes of `text` from `ab` on fit into `b` millimetres.
  std::size_t passt(int schrift, double groesse, const std::string& text, double b,
                    std::size_t ab = 0) const {
    const double grenze = px(b + 0.01) * 1000.0 / groesse;
    double summe = 0;
    for (std::size_t i = ab; i < text.size(); ++i) {
      summe += g_.mass(schrift).breite[static_cast<unsigned char>(text[i])];
      if (summe > grenze) return i - ab;
    }
    return text.size() - ab;
  }
  // The height of a line's glyphs and the distance from its top to the
  // baseline, in millimetres.
  double glyphHoehe(int schrift, double groesse) const {
    const Schriftmass& m = g_.mass(schrift);
    return mm(groesse, m.oberlaenge - m.unterlaenge);
  }

  std::size_t zeile(const Stil& st, double x, double y, double b, double h, std::string text,
                    bool kuerzen, Ausrichtung ausrichtung, double wortabstand = 0,
                    double groesse = 0);
  void hintergrund(const Stil& st, double x, double y, double b, double h);
  void strichStil(const Stil& st);
  void kasten(const Stil& st, double x, double y, double b, double h, double teilung);

  double textVersatz(const Formular& formular, const Seite& seite, std::size_t nr,
                     const std::vector<Kante>& kanten, double halbMax) const;
  double absatzGroesse(const Formular& formular, const Seite& seite, std::size_t nr,
                       const std::vector<Kante>& kanten, double halbMax, double* oben) const;
  std::vector<std::string> umbreche(int schrift, double groesse, double b,
                                    const std::string& text) const;

  void feld(const Formular& formular, const Seite& seite, const Schritt& t, const Werte& werte,
            std::vector<std::size_t>* naechster, const std::vector<std::vector<double>>& plaetze);
  void betrag(const Formular& formular, const Schritt& t, const Cent& wert, const std::string& roh);
  void markierung(const Formular& formular, const Schritt& t, const Werte& werte);
  void meldeKuerzung(const Schritt& t, const std::string& wert, const std::string& gedruckt);

  const Grundlage& g_;
  Inhalt& inhalt_;
  double seitenHoehe_;
  std::vector<Kuerzung>* kuerzungen_ = nullptr;
  int seite_ = 0;
};

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_SRC_ZEICHNER_H_
