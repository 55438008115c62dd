// Drawing prepared forms into a PDF/A-1b document: the shared fonts, profile
// and form drawings of the Grundlage, the values of each case, and the
// document's own objects around them.

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "grundlage.h"
#include "inhalt.h"
#include "tavo/zeichensatz.h"
#include "vorbereitung.h"
#include "werte.h"

namespace tavo {
namespace druck {

namespace {

const char* const kEntwurf = "Entwurf - nicht plausibel";
// No line on any page holds more; longer texts are cut to it first.
constexpr std::size_t kMaxZeile = 65535;
constexpr double kLuft = 0.15;  // millimetres kept between a text and a line

// The fonts are used in WinAnsiEncoding, the encoding PDF/A asks of
// TrueType text fonts. It holds every printable character of ISO 8859-15:
// the eight that set places where Latin-1 has others move to their
// WinAnsi positions; control characters become '?'.
std::string winAnsi(const std::string& latin9) {
  std::string ziel;
  ziel.reserve(latin9.size());
  for (const char c : latin9) {
    const unsigned char b = static_cast<unsigned char>(c);
    switch (b) {
      case 0xA4: ziel += '\x80'; break;  // euro sign
      case 0xA6: ziel += '\x8A'; break;  // S caron
      case 0xA8: ziel += '\x9A'; break;  // s caron
      case 0xB4: ziel += '\x8E'; break;  // Z caron
      case 0xB8: ziel += '\x9E'; break;  // z caron
      case 0xBC: ziel += '\x8C'; break;  // OE
      case 0xBD: ziel += '\x9C'; break;  // oe
      case 0xBE: ziel += '\x9F'; break;  // Y diaeresis
      default: ziel += (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) ? '?' : c;
    }
  }
  return ziel;
}

std::string xmlText(const std::string& text) {
  std::string ziel;
  for (const char c : text) {
    switch (c) {
      case '&': ziel += "&amp;"; break;
      case '<': ziel += "&lt;"; break;
      case '>': ziel += "&gt;"; break;
      case '"': ziel += "&quot;"; break;
      default: ziel += c;
    }
  }
  return ziel;
}

// A text of the document information: UTF-16BE with its byte order mark, so
// that every character of ISO 8859-15 stays what it is.
std::string infoText(const std::string& latin9) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = tavo::host::latin9ToUtf8(latin9);
  std::string ziel = "<FEFF";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    unsigned zeichen = b;
    std::size_t laenge = 1;
    if (b >= 0xE0 && i + 2 < utf8.size()) {
      zeichen = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      laenge = 3;
    } else if (b >= 0xC0 && i + 1 < utf8.size()) {
      zeichen = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      laenge = 2;
    }
    if (zeichen < 0x20) zeichen = '?';
    for (int s = 12; s >= 0; s -= 4) ziel += kHex[(zeichen >> s) & 0xF];
    i += laenge;
  }
  return ziel + ">";
}

bool deflate(const std::string& roh, std::string* ziel) {
  uLongf groesse = compressBound(static_cast<uLong>(roh.size()));
  ziel->assign(groesse, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&(*ziel)[0]), &groesse,
                reinterpret_cast<const Bytef*>(roh.data()), static_cast<uLong>(roh.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return false;
  }
  ziel->resize(groesse);
  return true;
}

// A horizontal line a text must not touch: its height and the stretch it
// covers, in millimetres from the top left corner.
struct Kante {
  double y, links, rechts, halb;  // halb: half the stroke width
  std::size_t von;                // the step that draws it
};

std::vector<Kante> kantenDer(const Formular& formular, const Seite& seite) {
  std::vector<Kante> kanten;
  for (std::size_t i = 0; i < seite.schritte.size(); ++i) {
    const Schritt& t = seite.schritte[i];
    const Stil& st = formular.stile[t.stil < 0 ? 0 : t.stil];
    if (t.stil < 0) continue;
    const double halb = st.strichstaerke / 2;
    switch (t.art) {
      case Schritt::Art::kRahmen:
      case Schritt::Art::kKaestchen:
        if (st.strichstaerke <= 0 && !st.mitFuellung) break;
        kanten.push_back({t.y, t.x, t.x + t.breite, halb, i});
        kanten.push_back({t.y + t.hoehe, t.x, t.x + t.breite, halb, i});
        break;
      case Schritt::Art::kLinie:
        if (st.strichstaerke <= 0 || std::fabs(t.hoehe - t.y) > 0.01) break;
        kanten.push_back(
            {t.y, std::min(t.x, t.breite), std::max(t.x, t.breite), std::max(halb, 0.05), i});
        break;
      case Schritt::Art::kText:
      case Schritt::Art::kAbsatz:
      case Schritt::Art::kKennzahl:
        if (!st.mitHintergrund) break;
        kanten.push_back({t.y, t.x, t.x + t.breite, 0, i});
        kanten.push_back({t.y + t.hoehe, t.x, t.x + t.breite, 0, i});
        break;
      default: break;
    }
  }
  return kanten;
}

}  // namespace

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
  void linie(const Stil& st, double x1, double y1, double x2, double y2);

  double textVersatz(const Formular& formular, const Seite& seite, std::size_t nr,
                     const std::vector<Kante>& kanten) const;
  double absatzGroesse(const Formular& formular, const Seite& seite, std::size_t nr,
                       const std::vector<Kante>& kanten, double* oben) const;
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

// One line of text (WinAnsi bytes) in the box, vertically centred, aligned
// as the style says, cut at the right when `kuerzen` and it is too wide.
// Returns how many bytes it shows.
std::size_t Zeichner::zeile(const Stil& st, double x, double y, double b, double h,
                            std::string text, bool kuerzen, Ausrichtung ausrichtung,
                            double wortabstand, double groesse) {
  if (groesse <= 0) groesse = st.groesse;
  const int f = schriftNummer(st.schrift, st.schnitt);
  if (text.size() > kMaxZeile) text.resize(kMaxZeile);
  if (kuerzen) text.resize(passt(f, groesse, text, b));
  if (text.empty()) return 0;
  const double w = breite(f, groesse, text);
  double links = x;
  if (ausrichtung == Ausrichtung::kRechts) links = x + b - w;
  if (ausrichtung == Ausrichtung::kMitte) links = x + (b - w) / 2;
  const double asc = mm(groesse, g_.mass(f).oberlaenge);
  const double grundlinie = y + (h - glyphHoehe(f, groesse)) / 2 + asc;
  inhalt_.op("BT");
  inhalt_.fuellFarbe(st.farbe);
  inhalt_.schrift(f, groesse);
  if (wortabstand != 0) {
    inhalt_.zahl(wortabstand);
    inhalt_.op("Tw");
  }
  inhalt_.zahl(px(links));
  inhalt_.zahl(py(grundlinie));
  inhalt_.op("Td");
  inhalt_.text(text);
  if (wortabstand != 0) inhalt_.op("0 Tw");
  inhalt_.op("ET");
  return text.size();
}

void Zeichner::hintergrund(const Stil& st, double x, double y, double b, double h) {
  if (!st.mitHintergrund) return;
  inhalt_.fuellFarbe(st.hintergrund);
  inhalt_.rechteck(px(x), py(y + h), px(b), px(h));
  inhalt_.op("f");
}

void Zeichner::strichStil(const Stil& st) {
  inhalt_.zahl(px(st.strichstaerke));
  inhalt_.op("w");
  inhalt_.strichFarbe(st.farbe);
  if (st.muster == Muster::kGestrichelt) inhalt_.op("[3 2] 0 d");
  if (st.muster == Muster::kPunktiert) inhalt_.op("[1 2] 0 d");
}

void Zeichner::kasten(const Stil& st, double x, double y, double b, double h, double teilung) {
  const bool strich = st.strichstaerke > 0;
  if (strich) strichStil(st);
  if (st.mitFuellung) inhalt_.fuellFarbe(st.fuellung);
  inhalt_.rechteck(px(x), py(y + h), px(b), px(h));
  inhalt_.op(st.mitFuellung && strich ? "B" : st.mitFuellung ? "f" : strich ? "S" : "n");
  if (strich && teilung > 0) {
    inhalt_.zahl(px(x + b - teilung));
    inhalt_.zahl(py(y));
    inhalt_.op("m");
    inhalt_.zahl(px(x + b - teilung));
    inhalt_.zahl(py(y + h));
    inhalt_.op("l");
    inhalt_.op("S");
  }
  if (strich && st.muster != Muster::kDurchgehend) inhalt_.op("[] 0 d");
}

void Zeichner::linie(const Stil& st, double x1, double y1, double x2, double y2) {
  if (st.strichstaerke <= 0) return;
  strichStil(st);
  inhalt_.zahl(px(x1));
  inhalt_.zahl(py(y1));
  inhalt_.op("m");
  inhalt_.zahl(px(x2));
  inhalt_.zahl(py(y2));
  inhalt_.op("l");
  inhalt_.op("S");
  if (st.muster != Muster::kDurchgehend) inhalt_.op("[] 0 d");
}

// Lines at word boundaries within the width; a word wider than it is broken.
std::vector<std::string> Zeichner::umbreche(int f, double groesse, double b,
                                            const std::string& text) const {
  std::vector<std::string> zeilen;
  std::string aktuell;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t ende = text.find(' ', i);
    if (ende == std::string::npos) ende = text.size();
    const std::string wort = text.substr(i, ende - i);
    i = ende + 1;
    const std::string probe = aktuell.empty() ? wort : aktuell + " " + wort;
    if (breite(f, groesse, probe) <= b + 0.01) {
      aktuell = probe;
      continue;
    }
    if (!aktuell.empty()) zeilen.push_back(aktuell);
    aktuell.clear();
    std::size_t ab = 0;
    while (wort.size() - ab > 1) {
      const std::size_t n = std::max<std::size_t>(1, passt(f, groesse, wort, b, ab));
      if (ab + n >= wort.size()) break;
      zeilen.push_back(wort.substr(ab, n));
      ab += n;
    }
    aktuell = wort.substr(ab);
  }
  if (!aktuell.empty()) zeilen.push_back(aktuell);
  return zeilen;
}

// Block alignment spreads every line but the last.
double Zeichner::absatz(const Stil& st, double x, double y, double b, const std::string& text,
                        double groesse) {
  if (groesse <= 0) groesse = st.groesse;
  const int f = schriftNummer(st.schrift, st.schnitt);
  const std::vector<std::string> zeilen = umbreche(f, groesse, b, text);
  const double zeilenHoehe = groesse * st.zeilenabstand / kPunkteJeMm;
  for (std::size_t z = 0; z < zeilen.size(); ++z) {
    double wortabstand = 0;
    if (st.ausrichtung == Ausrichtung::kBlock && z + 1 < zeilen.size()) {
      const long luecken = static_cast<long>(std::count(zeilen[z].begin(), zeilen[z].end(), ' '));
      if (luecken > 0) {
        wortabstand = px(b - breite(f, groesse, zeilen[z])) / static_cast<double>(luecken);
      }
    }
    zeile(st, x, y + z * zeilenHoehe, b, zeilenHoehe, zeilen[z], false,
          st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung, wortabstand,
          groesse);
  }
  return static_cast<double>(zeilen.size()) * zeilenHoehe;
}

// How far a one-line text moves so that its glyphs keep clear of the lines
// of frames, rules and bars it would touch: up when it stands above the
// line, down when below; none beyond 1.5 mm (a template that needs more is
// drawn as it says).
double Zeichner::textVersatz(const Formular& formular, const Seite& seite, std::size_t nr,
                             const std::vector<Kante>& kanten) const {
  const Schritt& t = seite.schritte[nr];
  const Stil& st = formular.stile[t.stil];
  const int f = schriftNummer(st.schrift, st.schnitt);
  const double w = breite(f, st.groesse, winAnsi(t.text));
  double links = t.x;
  if (st.ausrichtung == Ausrichtung::kRechts) links = t.x + t.breite - w;
  if (st.ausrichtung == Ausrichtung::kMitte) links = t.x + (t.breite - w) / 2;
  const double gh = glyphHoehe(f, st.groesse);
  const double oben = t.y + (t.hoehe - gh) / 2;
  double versatz = 0;
  for (const Kante& k : kanten) {
    if (k.von == nr || k.rechts <= links || k.links >= links + w) continue;
    const double o = oben + versatz;
    if (o >= k.y + k.halb || o + gh <= k.y - k.halb) continue;
    versatz = o + gh / 2 < k.y ? k.y - k.halb - kLuft - gh - oben : k.y + k.halb + kLuft - oben;
  }
  return std::fabs(versatz) <= 1.5 ? versatz : 0;
}

// The size a paragraph is drawn in so that its lines end before the next
// line, frame or bar below it (down to 5 points), and in `oben` where its
// first line starts, below a line it would touch.
double Zeichner::absatzGroesse(const Formular& formular, const Seite& seite, std::size_t nr,
                               const std::vector<Kante>& kanten, double* oben) const {
  const Schritt& t = seite.schritte[nr];
  const Stil& st = formular.stile[t.stil];
  const int f = schriftNummer(st.schrift, st.schnitt);
  const double zeilenHoehe = st.groesse * st.zeilenabstand / kPunkteJeMm;
  const double luft = (zeilenHoehe - glyphHoehe(f, st.groesse)) / 2;
  *oben = t.y;
  double unten = 1e9;
  for (const Kante& k : kanten) {
    if (k.von == nr || k.rechts <= t.x || k.links >= t.x + t.breite) continue;
    if (k.y <= t.y + zeilenHoehe / 2 && k.y + k.halb + kLuft > t.y + luft) {
      *oben = std::max(*oben, k.y + k.halb + kLuft - std::max(luft, 0.0));
    } else if (k.y > t.y + zeilenHoehe / 2) {
      unten = std::min(unten, k.y - k.halb - kLuft);
    }
  }
  const std::string text = winAnsi(t.text);
  double groesse = st.groesse;
  while (groesse > 5) {
    const double h = groesse * st.zeilenabstand / kPunkteJeMm;
    const double g = glyphHoehe(f, groesse);
    const double n = static_cast<double>(umbreche(f, groesse, t.breite, text).size());
    if (*oben + n * h - (h - g) / 2 <= unten) break;
    groesse -= 0.1;
  }
  return std::max(groesse, 5.0);
}

// The form's own content of a page: what every copy of it shows.
void Zeichner::fest(const Formular& formular, const Seite& seite) {
  const std::vector<Kante> kanten = kantenDer(formular, seite);
  for (std::size_t i = 0; i < seite.schritte.size(); ++i) {
    const Schritt& t = seite.schritte[i];
    if (t.art == Schritt::Art::kFeld || t.art == Schritt::Art::kBetrag ||
        t.art == Schritt::Art::kMarkierung || t.nurWennUebermittelt) {
      continue;
    }
    const Stil& st = formular.stile[t.stil];
    switch (t.art) {
      case Schritt::Art::kText: {
        hintergrund(st, t.x, t.y, t.breite, t.hoehe);
        const double versatz = textVersatz(formular, seite, i, kanten);
        zeile(st, t.x, t.y + versatz, t.breite, t.hoehe, winAnsi(t.text), false,
              st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung);
        break;
      }
      case Schritt::Art::kAbsatz: {
        hintergrund(st, t.x, t.y, t.breite, t.hoehe);
        double oben = t.y;
        const double groesse = absatzGroesse(formular, seite, i, kanten, &oben);
        absatz(st, t.x, oben, t.breite, winAnsi(t.text), groesse);
        break;
      }
      case Schritt::Art::kLinie: linie(st, t.x, t.y, t.breite, t.hoehe); break;
      case Schritt::Art::kRahmen:
      case Schritt::Art::kKaestchen: kasten(st, t.x, t.y, t.breite, t.hoehe, t.teilung); break;
      case Schritt::Art::kKennzahl:
        hintergrund(st, t.x, t.y, t.breite, t.hoehe);
        zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(t.text), true, Ausrichtung::kMitte);
        break;
      default: break;
    }
  }
}

void Zeichner::meldeKuerzung(const Schritt& t, const std::string& wert,
                             const std::string& gedruckt) {
  if (kuerzungen_ == nullptr) return;
  Kuerzung k;
  k.seite = seite_;
  k.feld = !t.name.empty() ? t.name : "<" + t.element + "> line " + std::to_string(t.zeile);
  if (!t.kennzahl.empty()) {
    k.quelle = "Kz " + t.kennzahl;
  } else if (!t.quelle.empty()) {
    k.quelle = t.quelle;
  } else {
    for (const auto& teil : t.teile) k.quelle += (k.quelle.empty() ? "" : "+") + teil.first;
  }
  k.wert = wert;
  k.gedruckt = gedruckt;
  kuerzungen_->push_back(k);
}

void Zeichner::feld(const Formular& formular, const Seite& seite, const Schritt& t,
                    const Werte& werte, std::vector<std::size_t>* naechster,
                    const std::vector<std::vector<double>>& plaetze) {
  if (t.nurAlsErsatz) return;
  const Schritt* quelle = &t;
  std::string wert = feldWert(t, werte);
  if (wert.empty() && t.ersatz >= 0) {
    quelle = &seite.schritte[t.ersatz];
    wert = feldWert(*quelle, werte);
  }
  if (wert.empty()) return;
  std::string text = wert;
  if (quelle->maxLaenge > 0 && static_cast<long>(text.size()) > quelle->maxLaenge) {
    text.resize(static_cast<std::size_t>(quelle->maxLaenge));
  }
  if (quelle->datumStil >= 0) text = datum(formular.stile[quelle->datumStil], text);
  double y = quelle->y;
  if (t.gruppe >= 0) y = plaetze[t.gruppe][(*naechster)[t.gruppe]++];
  const Stil& qs = formular.stile[quelle->stil];
  const std::size_t gezeigt =
      zeile(qs, quelle->x, y, quelle->breite, quelle->hoehe, winAnsi(text), true,
            qs.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : qs.ausrichtung);
  if (text.size() < wert.size() || gezeigt < text.size()) {
    meldeKuerzung(*quelle, wert, text.substr(0, gezeigt));
  }
}

void Zeichner::betrag(const Formular& formular, const Schritt& t, const Cent& wert,
                      const std::string& roh) {
  const Stil& st = formular.stile[t.stil];
  auto zeigeRechts = [&](double b, const std::string& text) {
    const std::string bytes = winAnsi(text);
    if (zeile(st, t.x, t.y, b, t.hoehe, bytes, true, Ausrichtung::kRechts) < bytes.size()) {
      meldeKuerzung(
          t, text,
          text.substr(0, passt(schriftNummer(st.schrift, st.schnitt), st.groesse, bytes, b)));
    }
  };
  if (!roh.empty() && !wert) {
    zeigeRechts(t.breite, roh);
    return;
  }
  if (!wert) return;
  long long cent = *wert;
  if (t.ohneVorzeichen) cent = std::llabs(cent);
  if (cent == 0 && !formular.nullDrucken) return;
  const long long betrag = std::llabs(cent);
  std::string euro = gruppiere(betrag / 100, st.tausendertrenner);
  if (cent < 0) euro = st.minusVoran ? "-" + euro : euro + "-";
  char centText[4];
  std::snprintf(centText, sizeof(centText), "%02lld", betrag % 100);
  if (st.nachkommastellen == 0) {
    zeigeRechts(t.breite, euro);
  } else if (st.centbreite > 0 && st.centbreite < t.breite) {
    zeigeRechts(t.breite - st.centbreite - 0.5, euro);
    zeile(st, t.x + t.breite - st.centbreite, t.y, st.centbreite, t.hoehe, centText, true,
          Ausrichtung::kMitte);
  } else {
    zeigeRechts(t.breite, euro + st.dezimaltrenner + centText);
  }
}

void Zeichner::markierung(const Formular& formular, const Schritt& t, const Werte& werte) {
  const auto it = werte.quellen.find(t.quelle);
  if (it == werte.quellen.end()) return;
  for (const auto& [wert, kasten] : t.auswahl) {
    bool gleich = wert == it->second;
    if (t.text == "zahl") {
      char* e1 = nullptr;
      char* e2 = nullptr;
      const long a = std::strtol(wert.c_str(), &e1, 10);
      const long b = std::strtol(it->second.c_str(), &e2, 10);
      gleich = !wert.empty() && !it->second.empty() && *e1 == '\0' && *e2 == '\0' && a == b;
    }
    if (!gleich) continue;
    const Kasten& k = formular.kaestchen[kasten];
    zeile(formular.stile[t.stil], k.x, k.y, k.breite, k.hoehe, winAnsi(formular.markierungsZeichen),
          true, Ausrichtung::kMitte);
  }
}

// A case's values on one page.
void Zeichner::werte(const Formular& formular, const Seite& seite, const Werte& werte,
                     const std::vector<Cent>& betraege, const std::vector<std::string>& roh) {
  // Fields that close up: the places of each group, taken in turn.
  std::vector<std::vector<double>> plaetze(formular.anzahlGruppen);
  std::vector<std::size_t> naechster(formular.anzahlGruppen, 0);
  for (const Schritt& t : seite.schritte) {
    if (t.gruppe >= 0) plaetze[t.gruppe].push_back(t.y);
  }
  for (const Schritt& t : seite.schritte) {
    switch (t.art) {
      case Schritt::Art::kFeld: feld(formular, seite, t, werte, &naechster, plaetze); break;
      case Schritt::Art::kBetrag: betrag(formular, t, betraege[t.betrag], roh[t.betrag]); break;
      case Schritt::Art::kMarkierung: markierung(formular, t, werte); break;
      case Schritt::Art::kText:
        if (t.nurWennUebermittelt && werte.uebermittelt) {
          const Stil& st = formular.stile[t.stil];
          zeile(st, t.x, t.y, t.breite, t.hoehe, winAnsi(t.text), false,
                st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung);
        }
        break;
      default: break;
    }
  }
}

// "Entwurf - nicht plausibel" across the page and level in its top margin.
void Zeichner::entwurf(double breiteMm) {
  const int f = schriftNummer(Schrift::kSans, Schnitt::kFett);
  const double groesse = 44;
  const double w = px(breite(f, groesse, kEntwurf));
  const double seiteB = px(breiteMm), seiteH = px(seitenHoehe_);
  const double winkel = std::atan2(seiteH, seiteB);
  const double c = std::cos(winkel), s = std::sin(winkel);
  const double halb = w / 2;
  inhalt_.strichFarbe(Farbe{0.85, 0.1, 0.1});
  inhalt_.op("0.8 w");
  inhalt_.op("BT");
  inhalt_.schrift(f, groesse);
  inhalt_.op("1 Tr");
  for (const double v : {c, s, -s, c, seiteB / 2 - c * halb + s * groesse / 3,
                         seiteH / 2 - s * halb - c * groesse / 3}) {
    inhalt_.zahl(v);
  }
  inhalt_.op("Tm");
  inhalt_.text(kEntwurf);
  inhalt_.op("0 Tr");
  inhalt_.op("ET");
  Stil kopf;
  kopf.schnitt = Schnitt::kFett;
  kopf.groesse = 9;
  kopf.farbe = Farbe{0.85, 0.1, 0.1};
  zeile(kopf, 0, 1.5, breiteMm, 4, kEntwurf, false, Ausrichtung::kMitte);
}

// A document: its pages as content and the form drawings they show; written
// out as PDF once, around the Grundlage's objects.
struct PdfDokument::Impl {
  struct SeiteImDokument {
    double breite = 210, hoehe = 297;  // millimetres
    int bild = -1;                     // index into bilder, or none
    std::string strom;                 // deflated content
    unsigned schriften = 0;
  };
  struct Bild {
    std::shared_ptr<const Seitenbilder> bilder;
    std::size_t nr = 0;
    double breite = 210, hoehe = 297;  // of its page, millimetres
  };

  Ressourcen ressourcen;
  std::shared_ptr<const Grundlage> grundlage;
  std::string grundlageFehler;
  bool fehlgeschlagen = false;
  bool mitInfo = false;
  bool fertig = false;
  std::string titel, thema, stichwoerter;
  std::vector<SeiteImDokument> seiten;
  std::vector<Bild> bilder;
  std::map<std::pair<const Seitenbilder*, std::size_t>, int> bildIndex;
  std::vector<std::shared_ptr<const Formular>> gezeichnet;  // keeps the forms alive

  bool fuegeSeiteHinzu(double breite, double hoehe, int bild, const Inhalt& inhalt) {
    SeiteImDokument s;
    s.breite = breite;
    s.hoehe = hoehe;
    s.bild = bild;
    s.schriften = inhalt.schriften();
    if (!deflate(inhalt.bytes(), &s.strom)) return false;
    seiten.push_back(std::move(s));
    return true;
  }
  int bildFuer(const std::shared_ptr<const Seitenbilder>& b, std::size_t nr, const Seite& s) {
    const auto schluessel = std::make_pair(b.get(), nr);
    const auto it = bildIndex.find(schluessel);
    if (it != bildIndex.end()) return it->second;
    bilder.push_back(Bild{b, nr, s.breite, s.hoehe});
    return bildIndex[schluessel] = static_cast<int>(bilder.size()) - 1;
  }

  bool zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf,
               std::vector<Kuerzung>* kuerzungen);
  void befundSeiten(const std::vector<std::string>& befunde, const std::string& ueberschrift);
  std::string schriftListe(unsigned maske) const;  // a resource dictionary's fonts
  std::string schreibe() const;
};

namespace {

Seitenbilder zeichneFest(const Grundlage& g, const Formular& formular) {
  Seitenbilder bilder;
  for (const Seite& s : formular.seiten) {
    Inhalt inhalt;
    Zeichner(g, &inhalt, s.hoehe).fest(formular, s);
    Seitenbild bild;
    bild.schriften = inhalt.schriften();
    deflate(inhalt.bytes(), &bild.strom);
    bilder.push_back(std::move(bild));
  }
  return bilder;
}

}  // namespace

bool PdfDokument::Impl::zeichne(const Formular& formular, const Werte* werte, bool mitEntwurf,
                                std::vector<Kuerzung>* kuerzungen) {
  const std::shared_ptr<const Seitenbilder> fest = grundlage->seitenbilder(
      formular, [this, &formular] { return zeichneFest(*grundlage, formular); });
  std::vector<std::string> roh;
  std::vector<Cent> betraege;
  if (werte != nullptr) betraege = rechne(formular, *werte, &roh);
  for (std::size_t nr = 0; nr < formular.seiten.size(); ++nr) {
    const Seite& s = formular.seiten[nr];
    Inhalt inhalt;
    inhalt.op("q /X0 Do Q");
    Zeichner zeichner(*grundlage, &inhalt, s.hoehe);
    zeichner.meldeKuerzungen(kuerzungen, static_cast<int>(nr) + 1);
    if (werte != nullptr) zeichner.werte(formular, s, *werte, betraege, roh);
    if (mitEntwurf) zeichner.entwurf(s.breite);
    if (!fuegeSeiteHinzu(s.breite, s.hoehe, bildFuer(fest, nr, s), inhalt)) return false;
  }
  return true;
}

void PdfDokument::Impl::befundSeiten(const std::vector<std::string>& befunde,
                                     const std::string& ueberschrift) {
  Stil titel;
  titel.schnitt = Schnitt::kFett;
  titel.groesse = 12;
  Stil text;
  text.groesse = 8.5;
  text.zeilenabstand = 1.3;
  const double links = 18, rechts = 192, oben = 20, unten = 280;
  double y = unten;
  Inhalt inhalt;
  std::unique_ptr<Zeichner> zeichner;
  for (std::size_t i = 0; i < befunde.size(); ++i) {
    if (y > unten - 10) {
      if (zeichner != nullptr) {
        zeichner->entwurf(210);
        fehlgeschlagen = !fuegeSeiteHinzu(210, 297, -1, inhalt) || fehlgeschlagen;
        inhalt = Inhalt();
      }
      zeichner.reset(new Zeichner(*grundlage, &inhalt, 297));
      y = oben + zeichner->absatz(titel, links, oben, rechts - links, winAnsi(ueberschrift)) + 4;
    }
    // Each finding as its own paragraph; a long one wraps.
    y += zeichner->absatz(text, links, y, rechts - links, winAnsi(befunde[i])) + 1.5;
  }
  if (zeichner != nullptr) {
    zeichner->entwurf(210);
    fehlgeschlagen = !fuegeSeiteHinzu(210, 297, -1, inhalt) || fehlgeschlagen;
  }
}

namespace {

// The XMP metadata of a document, its texts in UTF-8.
std::string xmpMetadaten(const std::string& titel, const std::string& thema,
                         const std::string& stichwoerter) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "<dc:format>application/pdf</dc:format>\n"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         xmlText(tavo::host::latin9ToUtf8(titel)) +
         "</rdf:li></rdf:Alt></dc:title>\n"
         "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         xmlText(tavo::host::latin9ToUtf8(thema)) +
         "</rdf:li></rdf:Alt></dc:description>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
         "<xmp:CreatorTool>tavo print</xmp:CreatorTool>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
         "<pdf:Producer>tavo print</pdf:Producer>\n"
         "<pdf:Keywords>" +
         xmlText(tavo::host::latin9ToUtf8(stichwoerter)) +
         "</pdf:Keywords>\n"
         "</rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
         "<pdfaid:part>1</pdfaid:part>\n"
         "<pdfaid:conformance>B</pdfaid:conformance>\n"
         "</rdf:Description>\n"
         "</rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

std::string verweis(int nummer) { return std::to_string(nummer) + " 0 R"; }

std::string massBox(double b, double h) {
  char text[80];
  std::snprintf(text, sizeof(text), "[0 0 %.3f %.3f]", b * kPunkteJeMm, h * kPunkteJeMm);
  return text;
}

// A PDF file being written: its bytes and where each object starts (0 for a
// number it does not use).
struct Ausgabe {
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> orte;

  int beginne() {
    orte.push_back(pdf.size());
    const int nummer = static_cast<int>(orte.size()) - 1;
    pdf += std::to_string(nummer) + " 0 obj\n";
    return nummer;
  }
  int vormerken() {
    orte.push_back(0);
    return static_cast<int>(orte.size()) - 1;
  }
  void beginne(int vorgemerkt) {
    orte[vorgemerkt] = pdf.size();
    pdf += std::to_string(vorgemerkt) + " 0 obj\n";
  }
  void strom(const std::string& kopf, const std::string& daten, bool flate) {
    pdf += "<< " + kopf + (flate ? " /Filter /FlateDecode" : "") + " /Length " +
           std::to_string(daten.size()) + " >>\nstream\n";
    pdf += daten;
    pdf += "\nendstream\nendobj\n";
  }
  // The identifier: a hash of the bytes from `ab` on and of the moment.
  std::string kennung(std::size_t ab) const {
    std::uint64_t h1 = 1469598103934665603ULL, h2 = 0x9E3779B97F4A7C15ULL;
    h2 ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (std::size_t i = ab; i < pdf.size(); ++i) {
      h1 = (h1 ^ static_cast<unsigned char>(pdf[i])) * 1099511628211ULL;
    }
    h2 = (h2 ^ h1) * 0xBF58476D1CE4E5B9ULL;
    char id[40];
    std::snprintf(id, sizeof(id), "%016llX%016llX", static_cast<unsigned long long>(h1),
                  static_cast<unsigned long long>(h2));
    return id;
  }
  // The cross reference table and the trailer. Numbers not in use are free,
  // each chained to the next.
  void schliesse(int katalog, int info, const std::string& id) {
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(orte.size()) + "\n";
    std::vector<std::size_t> frei;
    for (std::size_t n = 1; n < orte.size(); ++n) {
      if (orte[n] == 0) frei.push_back(n);
    }
    char eintrag[40];
    for (std::size_t n = 0; n < orte.size(); ++n) {
      if (n == 0 || orte[n] == 0) {
        const auto it = std::upper_bound(frei.begin(), frei.end(), n);
        std::snprintf(eintrag, sizeof(eintrag), "%010zu 65535 f\r\n",
                      it == frei.end() ? std::size_t{0} : *it);
      } else {
        std::snprintf(eintrag, sizeof(eintrag), "%010zu 00000 n\r\n", orte[n]);
      }
      pdf += eintrag;
    }
    pdf += "trailer\n<< /Size " + std::to_string(orte.size()) + " /Root " + verweis(katalog) +
           " /Info " + verweis(info) + " /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  }
};

}  // namespace

std::string PdfDokument::Impl::schriftListe(unsigned maske) const {
  std::string liste = "/Font <<";
  for (int i = 0; i < kSchriftAnzahl; ++i) {
    if ((maske >> i) & 1u) {
      liste += " /F" + std::to_string(i) + " " + verweis(grundlage->schriftObjekt(i));
    }
  }
  return liste + " >>";
}

// The document's bytes: the Grundlage's objects under their own numbers, then
// the form drawings, the pages, the metadata, the catalogue and the
// information, the cross reference table and the trailer.
std::string PdfDokument::Impl::schreibe() const {
  unsigned schriften = 0;
  for (const SeiteImDokument& s : seiten) schriften |= s.schriften;
  for (const Bild& b : bilder) schriften |= (*b.bilder)[b.nr].schriften;
  Ausgabe a;
  a.orte.assign(grundlage->naechstesObjekt(), 0);
  for (const auto& [nummer, bytes] : grundlage->objekte(schriften)) {
    a.orte[nummer] = a.pdf.size();
    a.pdf += *bytes;
  }
  const std::size_t eigene = a.pdf.size();
  std::vector<int> bildObjekte;
  for (const Bild& b : bilder) {
    const Seitenbild& bild = (*b.bilder)[b.nr];
    bildObjekte.push_back(a.beginne());
    a.strom("/Type /XObject /Subtype /Form /BBox " + massBox(b.breite, b.hoehe) +
                " /Resources << " + schriftListe(bild.schriften) + " >>",
            bild.strom, true);
  }
  const int wurzelSeiten = a.vormerken();
  std::string kinder;
  for (const SeiteImDokument& s : seiten) {
    const int inhalt = a.beginne();
    a.strom("", s.strom, true);
    kinder += verweis(a.beginne()) + " ";
    a.pdf += "<< /Type /Page /Parent " + verweis(wurzelSeiten) + " /MediaBox " +
             massBox(s.breite, s.hoehe) + " /Resources << " + schriftListe(s.schriften);
    if (s.bild >= 0) a.pdf += " /XObject << /X0 " + verweis(bildObjekte[s.bild]) + " >>";
    a.pdf += " >> /Contents " + verweis(inhalt) + " >>\nendobj\n";
  }
  a.beginne(wurzelSeiten);
  a.pdf += "<< /Type /Pages /Kids [" + kinder + "] /Count " + std::to_string(seiten.size()) +
           " >>\nendobj\n";
  const int metadaten = a.beginne();
  a.strom("/Type /Metadata /Subtype /XML", xmpMetadaten(titel, thema, stichwoerter), false);
  const int katalog = a.beginne();
  a.pdf += "<< /Type /Catalog /Pages " + verweis(wurzelSeiten) + " /Metadata " +
           verweis(metadaten) +
           " /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier "
           "(sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1) /DestOutputProfile " +
           verweis(grundlage->profilObjekt()) + " >>] >>\nendobj\n";
  const int info = a.beginne();
  a.pdf += "<< /Title " + infoText(titel) + " /Subject " + infoText(thema) + " /Keywords " +
           infoText(stichwoerter) + " /Creator (tavo print) /Producer (tavo print) >>\nendobj\n";
  a.schliesse(katalog, info, a.kennung(eigene));
  return std::move(a.pdf);
}

PdfDokument::PdfDokument(const Ressourcen& ressourcen) : impl_(new Impl) {
  impl_->ressourcen = ressourcen;
  impl_->grundlage = Grundlage::fuer(ressourcen, &impl_->grundlageFehler);
}

PdfDokument::~PdfDokument() = default;

bool PdfDokument::fuegeHinzu(const Formular& formular, const Werte* werte,
                             const std::vector<std::string>& befunde,
                             const std::string& ueberschrift, std::string* fehler,
                             std::vector<Kuerzung>* kuerzungen) {
  if (impl_->grundlage == nullptr || impl_->fertig) {
    *fehler =
        impl_->grundlage == nullptr ? impl_->grundlageFehler : "the document is already finished";
    return false;
  }
  if (!impl_->mitInfo) {
    impl_->mitInfo = true;
    impl_->titel = formular.titel;
    impl_->thema = formular.thema;
    impl_->stichwoerter = formular.stichwoerter;
  }
  if (impl_->gezeichnet.empty() || impl_->gezeichnet.back().get() != &formular) {
    bool bekannt = false;
    for (const auto& f : impl_->gezeichnet) bekannt = bekannt || f.get() == &formular;
    if (!bekannt) impl_->gezeichnet.push_back(formular.shared_from_this());
  }
  std::vector<Kuerzung> gekuerzt;
  if (!impl_->zeichne(formular, werte, !befunde.empty(), &gekuerzt)) impl_->fehlgeschlagen = true;
  if (!befunde.empty()) {
    std::vector<std::string> liste = befunde;
    for (const Kuerzung& k : gekuerzt) {
      liste.push_back(
          "Gek\xFC"
          "rzt gedruckt (Seite " +
          std::to_string(k.seite) + ", " + k.quelle + "): \"" + k.gedruckt + "\" statt \"" +
          k.wert + "\"");
    }
    impl_->befundSeiten(liste, ueberschrift);
  }
  if (kuerzungen != nullptr)
    kuerzungen->insert(kuerzungen->end(), gekuerzt.begin(), gekuerzt.end());
  if (impl_->fehlgeschlagen) {
    *fehler = tavo::host::latin9ToUtf8(formular.name) + ": a page cannot be compressed";
    return false;
  }
  return true;
}

bool PdfDokument::alsBytes(std::string* ziel, std::string* fehler) {
  if (impl_->fertig || impl_->grundlage == nullptr) {
    *fehler = impl_->fertig ? "the document is already finished" : impl_->grundlageFehler;
    return false;
  }
  impl_->fertig = true;
  if (impl_->fehlgeschlagen) {
    *fehler = "drawing the document failed";
    return false;
  }
  if (impl_->seiten.empty()) {
    *fehler = "the document has no page";
    return false;
  }
  *ziel = impl_->schreibe();
  return true;
}

bool PdfDokument::speichere(const std::string& pfad, std::string* fehler) {
  std::string bytes;
  if (!alsBytes(&bytes, fehler)) return false;
  // Written beside the target and renamed, so that no half-written file
  // remains under the name.
  const std::string vorlaeufig = pfad + ".tmp" + std::to_string(::getpid());
  std::FILE* datei = std::fopen(vorlaeufig.c_str(), "wb");
  if (datei == nullptr) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(errno);
    return false;
  }
  const bool geschrieben = std::fwrite(bytes.data(), 1, bytes.size(), datei) == bytes.size();
  const int nr = errno;
  if (std::fclose(datei) != 0 || !geschrieben ||
      std::rename(vorlaeufig.c_str(), pfad.c_str()) != 0) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(geschrieben ? errno : nr);
    std::remove(vorlaeufig.c_str());
    return false;
  }
  return true;
}

bool findeKuerzungen(const Formular& formular, const Werte& werte, const Ressourcen& ressourcen,
                     std::vector<Kuerzung>* kuerzungen, std::string* fehler) {
  const std::shared_ptr<const Grundlage> g = Grundlage::fuer(ressourcen, fehler);
  if (g == nullptr) return false;
  std::vector<std::string> roh;
  const std::vector<Cent> betraege = rechne(formular, werte, &roh);
  for (std::size_t nr = 0; nr < formular.seiten.size(); ++nr) {
    Inhalt inhalt;
    Zeichner zeichner(*g, &inhalt, formular.seiten[nr].hoehe);
    zeichner.meldeKuerzungen(kuerzungen, static_cast<int>(nr) + 1);
    zeichner.werte(formular, formular.seiten[nr], werte, betraege, roh);
  }
  return true;
}

}  // namespace druck
}  // namespace tavo
