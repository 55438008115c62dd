// Drawing the element kinds of a form, the draft mark and paragraphs, with
// labels and paragraphs kept clear of the lines around them.

#include "zeichner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavo {
namespace druck {

namespace {

const char* const kEntwurf = "Entwurf - nicht plausibel";
// No line on any page holds more; longer texts are cut to it first.
constexpr std::size_t kMaxZeile = 65535;
constexpr double kLuft = 0.15;  // millimetres kept between a text and a line

// The lines of a page, sorted by height.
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
  std::sort(kanten.begin(), kanten.end(), [](const Kante& a, const Kante& b) {
    return a.y < b.y || (a.y == b.y && a.von < b.von);
  });
  return kanten;
}

double maxHalb(const std::vector<Kante>& kanten) {
  double halb = 0;
  for (const Kante& k : kanten) halb = std::max(halb, k.halb);
  return halb;
}

}  // namespace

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
                             const std::vector<Kante>& kanten, double halbMax) const {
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
  // The lines near the text, by height (the list is sorted by it).
  const double reichweite = 1.5 + kLuft + halbMax;
  const auto von = std::lower_bound(kanten.begin(), kanten.end(), oben - reichweite,
                                    [](const Kante& k, double y) { return k.y < y; });
  for (auto it = von; it != kanten.end() && it->y <= oben + gh + reichweite; ++it) {
    const Kante& k = *it;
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
                               const std::vector<Kante>& kanten, double halb, double* oben) const {
  const Schritt& t = seite.schritte[nr];
  const Stil& st = formular.stile[t.stil];
  const int f = schriftNummer(st.schrift, st.schnitt);
  const double zeilenHoehe = st.groesse * st.zeilenabstand / kPunkteJeMm;
  const double luft = (zeilenHoehe - glyphHoehe(f, st.groesse)) / 2;
  *oben = t.y;
  double unten = 1e9;
  // From the lines that may touch the first line down to the nearest below.
  const auto von = std::lower_bound(kanten.begin(), kanten.end(), t.y + luft - halb - kLuft,
                                    [](const Kante& k, double y) { return k.y < y; });
  for (auto it = von; it != kanten.end() && it->y - halb - kLuft < unten; ++it) {
    const Kante& k = *it;
    if (k.von == nr || k.rechts <= t.x || k.links >= t.x + t.breite) continue;
    if (k.y <= t.y + zeilenHoehe / 2 && k.y + k.halb + kLuft > t.y + luft) {
      *oben = std::max(*oben, k.y + k.halb + kLuft - std::max(luft, 0.0));
    } else if (k.y > t.y + zeilenHoehe / 2) {
      unten = std::min(unten, k.y - k.halb - kLuft);
    }
  }
  const std::string text = winAnsi(t.text);
  auto passtHinein = [&](double groesse) {
    const double h = groesse * st.zeilenabstand / kPunkteJeMm;
    const double g = glyphHoehe(f, groesse);
    const double n = static_cast<double>(umbreche(f, groesse, t.breite, text).size());
    return *oben + n * h - (h - g) / 2 <= unten;
  };
  if (st.groesse <= 5 || passtHinein(st.groesse)) return st.groesse;
  if (!passtHinein(5)) return 5;
  // The largest size in tenths of a point that fits, by halving the range.
  int klein = 50, gross = static_cast<int>(std::ceil(st.groesse * 10));  // fits, does not
  while (gross - klein > 1) {
    const int mitte = (klein + gross) / 2;
    (passtHinein(mitte / 10.0) ? klein : gross) = mitte;
  }
  return klein / 10.0;
}

// The form's own content of a page: what every copy of it shows.
void Zeichner::fest(const Formular& formular, const Seite& seite) {
  const std::vector<Kante> kanten = kantenDer(formular, seite);
  const double halb = maxHalb(kanten);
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
        const double versatz = textVersatz(formular, seite, i, kanten, halb);
        zeile(st, t.x, t.y + versatz, t.breite, t.hoehe, winAnsi(t.text), false,
              st.ausrichtung == Ausrichtung::kBlock ? Ausrichtung::kLinks : st.ausrichtung);
        break;
      }
      case Schritt::Art::kAbsatz: {
        hintergrund(st, t.x, t.y, t.breite, t.hoehe);
        double oben = t.y;
        const double groesse = absatzGroesse(formular, seite, i, kanten, halb, &oben);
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
  } else if (t.art == Schritt::Art::kBetrag) {
    k.quelle = k.feld;  // a computed amount: named by its box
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
  // A figure with a digit cut off is a wrong figure: an amount wider than
  // its box is set smaller (down to 60 per cent), and cut only beyond that.
  auto zeigeRechts = [&](double b, const std::string& text) {
    const std::string bytes = winAnsi(text);
    const int f = schriftNummer(st.schrift, st.schnitt);
    const double w = breite(f, st.groesse, bytes);
    double groesse = st.groesse;
    if (w > b + 0.01 && w > 0) {
      groesse = std::max(0.6 * st.groesse, std::floor(st.groesse * b / w * 10) / 10);
    }
    const std::size_t gezeigt =
        zeile(st, t.x, t.y, b, t.hoehe, bytes, true, Ausrichtung::kRechts, 0, groesse);
    if (gezeigt < bytes.size()) meldeKuerzung(t, text, text.substr(0, gezeigt));
  };
  if (!roh.empty() && !wert) {
    zeigeRechts(t.breite, roh);
    return;
  }
  const Cent gezeigt = gezeigterBetrag(formular, t, wert);
  if (!gezeigt) return;
  const long long cent = *gezeigt;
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

}  // namespace druck
}  // namespace tavo
