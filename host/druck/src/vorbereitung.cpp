// Checking a template and preparing it for drawing.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "tavo/zeichensatz.h"
#include "vorbereitung.h"

namespace tavo {
namespace druck {

namespace {

// Thrown inside the preparation only; bereiteVor turns it into a message.
struct VorlagenFehler {
  // UTF-8, although the template's own strings are Latin-9.
  std::string text;
};

[[noreturn]] void wirf(const Element& e, const std::string& text) {
  throw VorlagenFehler{"line " + std::to_string(e.zeile) + ": <" +
                       tavo::host::latin9ToUtf8(e.name) + ">: " + text};
}

// For values quoted in messages, which are UTF-8 while the template is Latin-9.
std::string zitat(const std::string& latin9) {
  return "'" + tavo::host::latin9ToUtf8(latin9) + "'";
}

// Only a missing attribute fails; an empty value is returned, and the caller has to reject it
// where that matters.
const std::string& pflicht(const Element& e, const char* name) {
  const std::string* wert = e.attribut(name);
  if (wert == nullptr) wirf(e, std::string("the attribute ") + name + " is missing");
  return *wert;
}

double zahl(const Element& e, const char* name, const std::string& text) {
  char* ende = nullptr;
  const double wert = std::strtod(text.c_str(), &ende);
  // strtod has to consume the whole text, so 12mm fails at the m. The empty text needs its own
  // test, because strtod reads nothing there and returns 0. The limit of a million also keeps the
  // later casts to int and long in range.
  if (text.empty() || ende != text.c_str() + text.size() || !std::isfinite(wert) ||
      std::fabs(wert) > 1e6) {
    wirf(e, std::string(name) + " is not a number: " + zitat(text));
  }
  return wert;
}

double zahl(const Element& e, const char* name) { return zahl(e, name, pflicht(e, name)); }

// The default replaces a missing attribute only; one that is present but malformed is still an
// error.
double zahl(const Element& e, const char* name, double standard) {
  const std::string* text = e.attribut(name);
  return text == nullptr ? standard : zahl(e, name, *text);
}

// Turns #RRGGBB into three shares from 0 to 1: #8A4B00 gives 138/255, 75/255 and 0. Upper and
// lower case digits both work.
Farbe farbe(const Element& e, const char* name, const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int teile[3] = {0, 0, 0};
  bool gut = text.size() == 7 && text[0] == '#';
  for (int i = 0; gut && i < 3; ++i) {
    const int hoch = hex(text[1 + 2 * i]);
    const int tief = hex(text[2 + 2 * i]);
    // A bad digit yields -1 and a meaningless sum in teile, but gut ends the loop and the error is
    // thrown before teile is used.
    gut = hoch >= 0 && tief >= 0;
    teile[i] = hoch * 16 + tief;
  }
  if (!gut) wirf(e, std::string(name) + " is not a colour #RRGGBB: " + zitat(text));
  return Farbe{teile[0] / 255.0, teile[1] / 255.0, teile[2] / 255.0};
}

// Looks up the attribute's text in a fixed list of words. The default takes the same path, so it
// has to be one of the words too; a default taken from the configuration is thereby checked as
// well.
template <typename T>
T auswahl(const Element& e, const char* name, const std::map<std::string, T>& werte,
          const std::string& standard) {
  const std::string text = e.attribut(name, standard);
  const auto it = werte.find(text);
  if (it == werte.end()) wirf(e, std::string("unknown ") + name + " " + zitat(text));
  return it->second;
}

// Turns one template tree into one Formular, filling the index maps on the way and stopping at the
// first error. It serves a single call of mache, since maps and form keep what was read. It keeps
// a reference to the tree and pointers into it, so the tree must outlive the object.
class Vorbereitung {
 public:
  Vorbereitung(const Element& wurzel, const std::string& name) : wurzel_(wurzel) {
    formular_ = std::make_shared<Formular>();
    formular_->name = name;
  }

  // Collects the sections first, so their order in the template doesn't matter, and then reads
  // them in a fixed order. Styles take defaults from the configuration, pages need the styles, and
  // run data refers to pages and to boxes found on them. The narrowing of euro amounts comes last
  // because it compares all frames with all amounts.
  std::shared_ptr<Formular> mache() {
    if (wurzel_.name != "tavoprint") wirf(wurzel_, "the root element must be <tavoprint>");
    const Element* konfigurationen = nullptr;
    const Element* fixierungen = nullptr;
    const Element* laufdaten = nullptr;
    const Element* formatvorlagen = nullptr;
    for (const Element& k : wurzel_.kinder) {
      if (k.name == "registrierklasse") {
        static const std::set<std::string> kBekannt = {"seite", "bereich", "text",      "absatz",
                                                       "linie", "rahmen",  "kaestchen", "kennzahl",
                                                       "feld",  "betrag",  "markierung"};
        const std::string& element = pflicht(k, "elementname");
        // Registering has no further effect here: the name is checked against the list and then
        // forgotten.
        if (kBekannt.count(element) == 0) {
          wirf(k, "registers the unknown element " + zitat(element));
        }
      } else if (k.name == "konfigurationen") {
        einmal(k, &konfigurationen);
      } else if (k.name == "fixierungen") {
        einmal(k, &fixierungen);
      } else if (k.name == "laufdaten") {
        einmal(k, &laufdaten);
      } else if (k.name == "formatvorlagen") {
        einmal(k, &formatvorlagen);
      } else {
        wirf(k, "unknown element");
      }
    }
    if (fixierungen == nullptr) wirf(wurzel_, "the template has no <fixierungen>");
    if (formatvorlagen == nullptr) wirf(wurzel_, "the template has no <formatvorlagen>");
    // Without this section the page size stays at 210 x 297 and konf answers with the defaults.
    if (konfigurationen != nullptr) leseKonfiguration(*konfigurationen);
    leseStile(*formatvorlagen);
    standardStile();
    for (const Element& s : fixierungen->kinder) leseSeite(s);
    if (formular_->seiten.empty()) wirf(*fixierungen, "the template has no page");
    if (laufdaten != nullptr) {
      // The areas are read in document order, which decides which amounts a later one may refer
      // to.
      for (const Element& b : laufdaten->kinder) leseLaufbereich(b);
    }
    euroVorDerTeilung();
    return formular_;
  }

 private:
  // The pointer doubles as the mark that the section was seen: still null means this is the first
  // one.
  static void einmal(const Element& k, const Element** ziel) {
    if (*ziel != nullptr) wirf(k, "appears twice");
    *ziel = &k;
  }

  // An entry that exists but is empty is returned as empty; the default covers absent keys only.
  std::string konf(const std::string& schluessel, const std::string& standard) const {
    const auto it = konfiguration_.find(schluessel);
    return it == konfiguration_.end() ? standard : it->second;
  }

  void leseKonfiguration(const Element& konfigurationen) {
    for (const Element& k : konfigurationen.kinder) {
      if (k.name != "konfiguration") wirf(k, "unknown element");
      // If a key occurs twice the later entry wins, and the element remembered for messages
      // changes with it.
      konfiguration_[pflicht(k, "schluessel")] = pflicht(k, "wert");
      konfigurationZeile_[pflicht(k, "schluessel")] = &k;
    }
    // The entries the engine depends on must say what it does.
    const std::map<std::string, std::set<std::string>> kErlaubt = {
        {"masseinheit", {"mm"}},           {"ursprung", {"oben-links"}},
        {"zeichensatz", {"ISO-8859-15"}},  {"felder.leer", {"ausblenden", "drucken"}},
        {"felder.ueberlauf", {"kuerzen"}}, {"betraege.null", {"drucken", "ausblenden"}},
    };
    // Only the keys listed above are checked. Another key is accepted without a message, and an
    // absent one falls back to its default.
    for (const auto& [schluessel, werte] : kErlaubt) {
      const auto it = konfiguration_.find(schluessel);
      if (it != konfiguration_.end() && werte.count(it->second) == 0) {
        wirf(*konfigurationZeile_[schluessel],
             "unsupported value " + zitat(it->second) + " of " + schluessel);
      }
    }
    formular_->leereAusblenden = konf("felder.leer", "ausblenden") == "ausblenden";
    formular_->nullDrucken = konf("betraege.null", "drucken") == "drucken";
    formular_->markierungsZeichen = konf("markierung.zeichen", "X");
    // The default X is not empty, so this can only come from an entry in the template; its element
    // is therefore in konfigurationZeile_.
    if (formular_->markierungsZeichen.empty()) {
      wirf(*konfigurationZeile_["markierung.zeichen"], "the mark character is empty");
    }
    formular_->titel = konf("dokument.titel", "");
    formular_->thema = konf("dokument.thema", "");
    formular_->stichwoerter = konf("dokument.stichwoerter", "");
    const Element& ort = konfigurationen;
    // The defaults are given as text so that configured and default sizes go through the same
    // number check. They apply to pages that state no size of their own.
    seitenBreite_ = zahl(ort, "seite.breite", konf("seite.breite", "210"));
    seitenHoehe_ = zahl(ort, "seite.hoehe", konf("seite.hoehe", "297"));
  }

  // Reads each formatvorlage into a Stil and files it under its name. Elsewhere a style is known
  // by its position in formular_->stile, so entries may be appended but not moved or removed.
  void leseStile(const Element& formatvorlagen) {
    static const std::map<std::string, Stil::Art> kArten = {{"text", Stil::Art::kText},
                                                            {"linie", Stil::Art::kLinie},
                                                            {"betrag", Stil::Art::kBetrag},
                                                            {"datum", Stil::Art::kDatum}};
    static const std::map<std::string, Schrift> kSchriften = {{"Helvetica", Schrift::kSans},
                                                              {"Courier", Schrift::kMono}};
    static const std::map<std::string, Schnitt> kSchnitte = {
        {"normal", Schnitt::kNormal}, {"fett", Schnitt::kFett}, {"kursiv", Schnitt::kKursiv}};
    static const std::map<std::string, Ausrichtung> kAusrichtungen = {
        {"links", Ausrichtung::kLinks},
        {"mitte", Ausrichtung::kMitte},
        {"rechts", Ausrichtung::kRechts},
        {"block", Ausrichtung::kBlock}};
    static const std::map<std::string, Muster> kMuster = {{"durchgehend", Muster::kDurchgehend},
                                                          {"gestrichelt", Muster::kGestrichelt},
                                                          {"punktiert", Muster::kPunktiert}};
    static const std::map<std::string, bool> kMinus = {{"voran", true}, {"nachgestellt", false}};
    const std::string standardSchrift = konf("schrift.standard", "Helvetica");
    for (const Element& f : formatvorlagen.kinder) {
      if (f.name != "formatvorlage") wirf(f, "unknown element");
      Stil s;
      // Attributes are read and checked for all kinds alike, so a bad colour in a line style is an
      // error just as it is in a text style.
      s.art = auswahl(f, "art", kArten, "text");
      s.schrift = auswahl(f, "schrift", kSchriften, standardSchrift);
      s.schnitt = auswahl(f, "schnitt", kSchnitte, "normal");
      s.groesse = zahl(f, "groesse", 8.0);
      if (s.groesse <= 0 || s.groesse > 200) wirf(f, "groesse must lie above 0 and up to 200");
      s.ausrichtung = auswahl(f, "ausrichtung", kAusrichtungen, "links");
      s.farbe = farbe(f, "farbe", f.attribut("farbe", "#000000"));
      s.zeilenabstand = zahl(f, "zeilenabstand", 1.2);
      if (s.zeilenabstand <= 0 || s.zeilenabstand > 10) wirf(f, "zeilenabstand out of range");
      // The flag separates no background from a black one; a colour value alone couldn't say that.
      if (f.attribut("hintergrund") != nullptr) {
        s.mitHintergrund = true;
        s.hintergrund = farbe(f, "hintergrund", *f.attribut("hintergrund"));
      }
      s.strichstaerke = zahl(f, "strichstaerke", 0.2);
      if (s.strichstaerke < 0 || s.strichstaerke > 20) wirf(f, "strichstaerke out of range");
      s.muster = auswahl(f, "muster", kMuster, "durchgehend");
      if (f.attribut("fuellung") != nullptr) {
        s.mitFuellung = true;
        s.fuellung = farbe(f, "fuellung", *f.attribut("fuellung"));
      }
      s.nachkommastellen = static_cast<int>(zahl(f, "nachkommastellen", 0.0));
      // The choice between whole euros and cents. euroVorDerTeilung relies on 0 to find the
      // amounts it has to narrow.
      if (s.nachkommastellen != 0 && s.nachkommastellen != 2) {
        wirf(f, "nachkommastellen must be 0 or 2");
      }
      s.centbreite = zahl(f, "centbreite", 0.0);
      // Separators come from the style, then from the configuration, then from the German
      // defaults: comma for decimals, point for thousands.
      s.dezimaltrenner = f.attribut("dezimaltrenner", konf("zahlen.dezimaltrenner", ","));
      s.tausendertrenner = f.attribut("tausendertrenner", konf("zahlen.tausendertrenner", "."));
      s.minusVoran = auswahl(f, "minus", kMinus, "voran");
      if (s.art == Stil::Art::kDatum) {
        s.eingabe = pflicht(f, "eingabe");
        s.ausgabe = pflicht(f, "ausgabe");
        // Two, two and four letters fill the eight characters completely, so the input has no
        // separators and each part occurs once; the order is free, as in TTMMJJJJ or JJJJMMTT.
        if (s.eingabe.size() != 8 || s.eingabe.find("TT") == std::string::npos ||
            s.eingabe.find("MM") == std::string::npos ||
            s.eingabe.find("JJJJ") == std::string::npos) {
          wirf(f, "eingabe must hold TT, MM and JJJJ: " + zitat(s.eingabe));
        }
      }
      const std::string& name = pflicht(f, "name");
      // Elements find styles by name, so a second definition would make the reference ambiguous.
      if (stilIndex_.count(name) != 0) wirf(f, "the style " + zitat(name) + " is defined twice");
      // The size before push_back is the index the new style is about to get.
      stilIndex_[name] = static_cast<int>(formular_->stile.size());
      formular_->stile.push_back(s);
    }
  }

  // Styles named by the configuration for elements that name none; the
  // engine's own plain styles where the configuration names none.
  void standardStile() {
    // Appends a style that has no entry in stilIndex_, so a template cannot refer to it by name.
    auto eigener = [this](Stil::Art art, Schrift schrift, double groesse) {
      Stil s;
      s.art = art;
      s.schrift = schrift;
      s.groesse = groesse;
      formular_->stile.push_back(s);
      return static_cast<int>(formular_->stile.size()) - 1;
    };
    struct Standard {
      const char* element;
      const char* schluessel;
      Stil::Art art;
      Schrift schrift;
    };
    const Standard kStandards[] = {
        {"text", "formatvorlage.text", Stil::Art::kText, Schrift::kSans},
        {"absatz", "formatvorlage.absatz", Stil::Art::kText, Schrift::kSans},
        {"rahmen", "formatvorlage.rahmen", Stil::Art::kLinie, Schrift::kSans},
        {"linie", "formatvorlage.linie", Stil::Art::kLinie, Schrift::kSans},
        {"kennzahl", "formatvorlage.kennzahl", Stil::Art::kText, Schrift::kSans},
        {"kaestchen", "formatvorlage.kaestchen", Stil::Art::kLinie, Schrift::kSans},
        {"feld", "formatvorlage.feld", Stil::Art::kText, Schrift::kMono},
        {"betrag", "formatvorlage.betrag", Stil::Art::kBetrag, Schrift::kMono},
        {"markierung", "formatvorlage.markierung", Stil::Art::kText, Schrift::kSans},
    };
    const std::string allgemein = konf("formatvorlage.standard", "");
    for (const Standard& s : kStandards) {
      std::string name = konf(s.schluessel, "");
      // The general style steps in for text elements only; frames, lines, boxes and amounts need
      // their own key or get the engine's style.
      if (name.empty() && s.art == Stil::Art::kText) name = allgemein;
      if (name.empty()) {
        standard_[s.element] = eigener(s.art, s.schrift, s.art == Stil::Art::kText ? 8 : 10);
        continue;
      }
      const auto it = stilIndex_.find(name);
      if (it == stilIndex_.end()) {
        // When the unknown name came from formatvorlage.standard, the element's own key may not be
        // configured at all; the message then points at the root.
        const auto zeile = konfigurationZeile_.find(s.schluessel);
        wirf(zeile != konfigurationZeile_.end() ? *zeile->second : wurzel_,
             "names the unknown style " + zitat(name));
      }
      // A configured default has to fit its element just like a style named directly.
      pruefeArt(it->second, s.art, wurzel_, name);
      standard_[s.element] = it->second;
    }
    formular_->kennzahlStil = standard_["kennzahl"];
    formular_->textStil = standard_["text"];
  }

  // The callers ask for text, line or amount, so a date style is turned down here for every
  // element; a field names it through datumsformat instead.
  void pruefeArt(int stil, Stil::Art art, const Element& e, const std::string& name) const {
    const Stil::Art hat = formular_->stile[stil].art;
    // An amount style also serves as a text style: it names a font.
    const bool passt = hat == art || (art == Stil::Art::kText && hat == Stil::Art::kBetrag) ||
                       (art == Stil::Art::kBetrag && hat == Stil::Art::kText);
    if (!passt) wirf(e, "the style " + zitat(name) + " is of the wrong kind for this element");
  }

  // Gives the index of the style an element names, or its default. element must be one of the
  // names in kStandards, since at() throws an exception that bereiteVor doesn't catch; a new kind
  // of element needs a row there first.
  int stil(const Element& e, const char* element, Stil::Art art) const {
    const std::string* name = e.attribut("formatvorlage");
    if (name == nullptr) return standard_.at(element);
    const auto it = stilIndex_.find(*name);
    if (it == stilIndex_.end()) wirf(e, "names the unknown style " + zitat(*name));
    pruefeArt(it->second, art, e, *name);
    return it->second;
  }

  void aufSeite(const Element& e, const Seite& seite, double x, double y, double breite,
                double hoehe) const {
    // Room for rounding in sums at the right and bottom edge: on a page 210 wide a box may end at
    // 210.005 but not at 210.02. The left and top edge get no such margin.
    constexpr double kSpiel = 0.01;
    if (breite < 0 || hoehe < 0) wirf(e, "a negative width or height");
    if (x < 0 || y < 0 || x + breite > seite.breite + kSpiel || y + hoehe > seite.hoehe + kSpiel) {
      char text[200];
      std::snprintf(text, sizeof(text),
                    "lies off the page (x %.1f, y %.1f, %.1f x %.1f mm on a page of %.1f x %.1f "
                    "mm)",
                    x, y, breite, hoehe, seite.breite, seite.hoehe);
      wirf(e, text);
    }
  }

  void leseSeite(const Element& s) {
    if (s.name != "seite") wirf(s, "unknown element");
    // A page without nr takes the next free number, so the attribute is optional but has to agree
    // when given.
    const int nr = static_cast<int>(zahl(s, "nr", formular_->seiten.size() + 1.0));
    if (nr != static_cast<int>(formular_->seiten.size()) + 1) {
      wirf(s, "pages must be numbered 1, 2, ... in order");
    }
    Seite seite;
    seite.name = s.attribut("name", "");
    seite.breite = zahl(s, "breite", seitenBreite_);
    seite.hoehe = zahl(s, "hoehe", seitenHoehe_);
    if (seite.breite < 10 || seite.hoehe < 10 || seite.breite > 5000 || seite.hoehe > 5000) {
      wirf(s, "the page size must lie between 10 and 5000 mm");
    }
    // The page joins the form before its content is read, because leseFixInhalt reaches it through
    // its number.
    formular_->seiten.push_back(seite);
    leseFixInhalt(s, nr);
  }

  // Reads the fixed elements of a page into its steps. A bereich only groups: its children are
  // read in place with the same page coordinates, to any depth.
  void leseFixInhalt(const Element& behaelter, int nr) {
    for (const Element& e : behaelter.kinder) {
      if (e.name == "bereich") {
        leseFixInhalt(e, nr);
        continue;
      }
      Seite& seite = formular_->seiten[nr - 1];
      Schritt s;
      s.element = e.name;
      s.zeile = e.zeile;
      s.name = e.attribut("name", "");
      if (e.name == "text" || e.name == "absatz") {
        leseText(e, &s);
      } else if (e.name == "linie") {
        s.art = Schritt::Art::kLinie;
        s.stil = stil(e, "linie", Stil::Art::kLinie);
        // For a line, breite and hoehe hold the end point x2, y2 and not an extent.
        s.x = zahl(e, "x1");
        s.y = zahl(e, "y1");
        s.breite = zahl(e, "x2");
        s.hoehe = zahl(e, "y2");
        // Start and end may come in either order, so the check gets the smaller corner and the
        // absolute distances.
        aufSeite(e, seite, std::min(s.x, s.breite), std::min(s.y, s.hoehe),
                 std::fabs(s.breite - s.x), std::fabs(s.hoehe - s.y));
        seite.schritte.push_back(s);
        // Skips the common check below, which would take the end point for an extent: a line at y
        // 200 would count as reaching 200 + 200 = 400 on a page 297 high.
        continue;
      } else if (e.name == "rahmen" || e.name == "kaestchen" || e.name == "kennzahl") {
        leseKasten(e, nr, &s);
      } else {
        wirf(e, "unknown element");
      }
      aufSeite(e, seite, s.x, s.y, s.breite, s.hoehe);
      seite.schritte.push_back(s);
      // Runs after the frame was checked and stored, so the added field follows its frame in the
      // list of steps.
      if (s.art == Schritt::Art::kRahmen) fuelleRahmen(s, &seite);
    }
  }

  void leseText(const Element& e, Schritt* s) const {
    s->art = e.name == "text" ? Schritt::Art::kText : Schritt::Art::kAbsatz;
    s->stil = stil(e, e.name.c_str(), Stil::Art::kText);
    s->x = zahl(e, "x");
    s->y = zahl(e, "y");
    s->breite = zahl(e, "breite");
    const Stil& st = formular_->stile[s->stil];
    // The default is one line of text, converted from points to millimetres: 8 * 1.2 * 25.4 / 72
    // is about 3.39 mm.
    s->hoehe = zahl(e, "hoehe", st.groesse * st.zeilenabstand * 25.4 / 72);
    // Whitespace of the document's layout is not part of the text.
    std::string rein;
    bool luecke = false;
    for (char c : e.text) {
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        // A gap is only remembered here and written before the next visible character. Leading and
        // trailing blanks thus vanish and a run of them shrinks to one space.
        luecke = !rein.empty();
      } else {
        if (luecke) rein += ' ';
        luecke = false;
        rein += c;
      }
    }
    s->text = rein;
    // The forms' footer says the return was sent; true only of a case that was.
    static const char* const kUebermittelt =
        "Diese Anmeldung wurde elektronisch an die Finanzverwaltung \xFC"
        "bermittelt.";
    // Compared after the whitespace was collapsed, so a sentence broken over several template
    // lines still matches; any other difference makes it ordinary text.
    s->nurWennUebermittelt = s->text == kUebermittelt;
  }

  // Frames, boxes and Kz labels share position and size. A label is styled as text and takes its
  // content from nummer, the other two are styled as lines.
  void leseKasten(const Element& e, int nr, Schritt* s) {
    s->art = e.name == "rahmen"      ? Schritt::Art::kRahmen
             : e.name == "kaestchen" ? Schritt::Art::kKaestchen
                                     : Schritt::Art::kKennzahl;
    s->stil = stil(e, e.name.c_str(),
                   s->art == Schritt::Art::kKennzahl ? Stil::Art::kText : Stil::Art::kLinie);
    s->x = zahl(e, "x");
    s->y = zahl(e, "y");
    s->breite = zahl(e, "breite");
    s->hoehe = zahl(e, "hoehe");
    // The width of the cent column, measured from the right edge of the frame; 0 means there is
    // none.
    s->teilung = zahl(e, "teilung", 0.0);
    if (s->teilung < 0 || s->teilung > s->breite) wirf(e, "teilung lies outside the box");
    if (s->art == Schritt::Art::kKennzahl) s->text = pflicht(e, "nummer");
    const std::string* name = e.attribut("name");
    // Only named boxes are kept for markings to find. A box without a name is still drawn as a
    // step but can't be the target of an auswahl.
    if (s->art != Schritt::Art::kKaestchen || name == nullptr) return;
    if (kaestchenIndex_.count(*name) != 0) wirf(e, "the box " + zitat(*name) + " is defined twice");
    kaestchenIndex_[*name] = static_cast<int>(formular_->kaestchen.size());
    // The page number is stored from 1, the same way leseMarkierung compares it.
    formular_->kaestchen.push_back(Kasten{*name, nr, s->x, s->y, s->breite, s->hoehe});
  }

  // The forms name the frame of the tax office but give it no field: the
  // engine fills it with the case's tax office.
  void fuelleRahmen(const Schritt& rahmen, Seite* seite) const {
    // The minimum size makes the field below fit: 6 mm of width leave 3 mm after the margins, and
    // 1 + 3.8 mm stay within 5 mm of height. The field therefore lies inside a frame already
    // checked against the page.
    if (rahmen.name != "finanzamt" || rahmen.breite < 6 || rahmen.hoehe < 5) return;
    Schritt s;
    s.art = Schritt::Art::kFeld;
    s.element = "rahmen";
    s.zeile = rahmen.zeile;
    s.name = "finanzamt";
    s.stil = standard_.at("feld");
    s.x = rahmen.x + 1.5;
    s.y = rahmen.y + 1;
    s.breite = rahmen.breite - 3;
    s.hoehe = 3.8;
    // Pairs of source and leading text, the same form in which leseWert stores the teil elements.
    s.teile = {{"FINANZAMT_NUMMER", "Finanzamt-Nr. "}, {"FINANZAMT_NAME", ", "}};
    seite->schritte.push_back(s);
  }

  // What the fields of one area share while it is read.
  struct Laufbereich {
    int seitenNr = 0;  // from 1
    // Stays valid because no page is added once the run data is being read.
    Seite* seite = nullptr;
    int gruppe = -1;                    // of the fields that close up
    // Holds positions in seite->schritte; if a name is used again in the area, the later field
    // replaces the earlier one.
    std::map<std::string, int> felder;  // name -> step
    // Fields whose substitute is looked up after the whole area is read, so that it may also stand
    // further down.
    std::vector<std::pair<const Element*, int>> ersatzOffen;
  };

  void leseLaufbereich(const Element& b) {
    if (b.name != "bereich") wirf(b, "unknown element");
    const double seitenNr = zahl(b, "seite");
    // Tested as a floating-point number before the cast, so 1.5 is refused and not cut to page 1.
    if (seitenNr < 1 || seitenNr > formular_->seiten.size() || seitenNr != std::floor(seitenNr)) {
      wirf(b, "names a page the template does not have");
    }
    Laufbereich bereich;
    bereich.seitenNr = static_cast<int>(seitenNr);
    bereich.seite = &formular_->seiten[static_cast<std::size_t>(seitenNr) - 1];
    for (const Element& e : b.kinder) {
      Schritt s;
      s.element = e.name;
      s.zeile = e.zeile;
      s.name = e.attribut("name", "");
      if (e.name == "feld" || e.name == "betrag") {
        leseWert(e, &s, &bereich);
      } else if (e.name == "markierung") {
        leseMarkierung(e, &s, bereich);
      } else {
        wirf(e, "unknown element");
      }
      // leseFeld and leseBetrag have already noted the current size of this list as the index of
      // their step. Nothing else may be appended between reading a step and this line.
      bereich.seite->schritte.push_back(s);
    }
    // Substitutes are found among the fields of the same area.
    for (const auto& [element, von] : bereich.ersatzOffen) {
      const std::string& ersatz = *element->attribut("ersatzfeld");
      const auto it = bereich.felder.find(ersatz);
      // A field that names itself is refused too, as it could never stand in for itself.
      if (it == bereich.felder.end() || it->second == von) {
        wirf(*element, "names the unknown substitute field " + zitat(ersatz));
      }
      bereich.seite->schritte[von].ersatz = it->second;
    }
  }

  // A field or an amount: its box, what fills it, and what only one of them has.
  void leseWert(const Element& e, Schritt* s, Laufbereich* bereich) {
    const bool istFeld = e.name == "feld";
    s->art = istFeld ? Schritt::Art::kFeld : Schritt::Art::kBetrag;
    s->stil = stil(e, e.name.c_str(), istFeld ? Stil::Art::kText : Stil::Art::kBetrag);
    s->x = zahl(e, "x");
    s->y = zahl(e, "y");
    s->breite = zahl(e, "breite");
    s->hoehe = zahl(e, "hoehe");
    // Checked here and not in the common loop, since a marking passes through that loop as well
    // and has no box of its own.
    aufSeite(e, *bereich->seite, s->x, s->y, s->breite, s->hoehe);
    // Leading zeros are dropped, so that 09 and 9 mean the same Kz.
    s->kennzahl = kennzahlNummer(e.attribut("kennzahl", ""));
    s->quelle = e.attribut("quelle", "");
    s->maxLaenge = static_cast<long>(zahl(e, "maxlaenge", 0.0));
    for (const Element& t : e.kinder) {
      if (t.name == "teil" && istFeld) {
        s->teile.emplace_back(pflicht(t, "quelle"), t.attribut("vortext", ""));
      } else if (t.name == "berechnung" && !istFeld) {
        // Happens before leseBetrag files this amount under its name, so a calculation cannot
        // refer to its own result.
        leseBerechnung(t, s);
      } else {
        wirf(t, "unknown element");
      }
    }
    if (istFeld) {
      leseFeld(e, s, bereich);
    } else {
      leseBetrag(e, s, *bereich);
    }
  }

  void leseFeld(const Element& e, Schritt* s, Laufbereich* bereich) {
    // Without one of the three sources the field could never receive a value.
    if (s->kennzahl.empty() && s->quelle.empty() && s->teile.empty()) {
      wirf(e, "names no kennzahl, quelle or teil");
    }
    const int hier = static_cast<int>(bereich->seite->schritte.size());
    s->nurAlsErsatz = e.attribut("nur-als-ersatz", "nein") == "ja";
    s->leerzeileEntfernen = e.attribut("leerzeile", "") == "entfernen";
    if (s->leerzeileEntfernen) {
      // The first field of the area that closes up opens the group and the others join it. Numbers
      // are unique across the form, so areas don't mix.
      if (bereich->gruppe < 0) bereich->gruppe = formular_->anzahlGruppen++;
      s->gruppe = bereich->gruppe;
    }
    if (e.attribut("datumsformat") != nullptr) {
      const std::string& name = *e.attribut("datumsformat");
      const auto it = stilIndex_.find(name);
      // Any style that is not a date style is refused, because only those were checked to have an
      // input and an output pattern.
      if (it == stilIndex_.end() || formular_->stile[it->second].art != Stil::Art::kDatum) {
        wirf(e, "names the unknown date style " + zitat(name));
      }
      s->datumStil = it->second;
    }
    if (e.attribut("ersatzfeld") != nullptr) bereich->ersatzOffen.emplace_back(&e, hier);
    if (e.attribut("name") != nullptr) bereich->felder[*e.attribut("name")] = hier;
  }

  void leseBetrag(const Element& e, Schritt* s, const Laufbereich& bereich) {
    s->ohneVorzeichen = e.attribut("vorzeichen", "") == "ohne";
    // Resolved before this amount gets its own name, so it can only point to an earlier one.
    if (e.attribut("bezug") != nullptr) s->bezug = betragVor(e, *e.attribut("bezug"));
    if (s->berechnung.art == Berechnung::Art::kKeine && s->bezug < 0 && s->kennzahl.empty()) {
      wirf(e, "names no kennzahl, bezug or berechnung");
    }
    // Numbers follow reading order and references lead only to amounts already read. Each amount
    // thus depends on smaller numbers alone, which rules out circles.
    s->betrag = formular_->anzahlBetraege++;
    // One entry per amount, in step with the number just given: the page counted from 0 and the
    // index the step will have once leseLaufbereich stores it.
    formular_->betragOrte.emplace_back(bereich.seitenNr - 1,
                                       static_cast<int>(bereich.seite->schritte.size()));
    const std::string* name = e.attribut("name");
    // A later amount of the same name takes its place for what follows.
    if (name != nullptr) betragIndex_[*name] = s->betrag;
  }

  // A marking has no position of its own. Each auswahl pairs a value with the index of a box that
  // the fixed content has already defined.
  void leseMarkierung(const Element& e, Schritt* s, const Laufbereich& bereich) {
    s->art = Schritt::Art::kMarkierung;
    s->stil = stil(e, "markierung", Stil::Art::kText);
    s->quelle = pflicht(e, "quelle");
    const std::string vergleich = e.attribut("vergleich", "text");
    if (vergleich != "zahl" && vergleich != "text")
      wirf(e, "unknown vergleich " + zitat(vergleich));
    // The text of a marking holds the kind of comparison, not something to print.
    s->text = vergleich;
    for (const Element& a : e.kinder) {
      if (a.name != "auswahl") wirf(a, "unknown element");
      const std::string& kasten = pflicht(a, "kaestchen");
      const auto it = kaestchenIndex_.find(kasten);
      if (it == kaestchenIndex_.end()) wirf(a, "names the unknown box " + zitat(kasten));
      // The step is stored with the page of its area, while the box coordinates belong to the page
      // of the box; the two have to be the same.
      if (formular_->kaestchen[it->second].seite != bereich.seitenNr) {
        wirf(a, "names the box " + zitat(kasten) + ", which is on another page");
      }
      s->auswahl.emplace_back(pflicht(a, "wert"), it->second);
    }
  }

  // A whole-euro amount in a box with a cent column ends before the column's
  // divider, so that its last digits do not read as cents.
  void euroVorDerTeilung() {
    for (Seite& seite : formular_->seiten) {
      for (Schritt& t : seite.schritte) {
        if (t.art != Schritt::Art::kBetrag || formular_->stile[t.stil].nachkommastellen != 0) {
          continue;
        }
        // The centre decides which frame an amount belongs to, so a box that sticks out slightly
        // at an edge is still matched.
        const double mitteX = t.x + t.breite / 2;
        const double mitteY = t.y + t.hoehe / 2;
        for (const Schritt& r : seite.schritte) {
          if (r.art != Schritt::Art::kRahmen || r.teilung <= 0) continue;
          if (mitteX < r.x || mitteX > r.x + r.breite || mitteY < r.y || mitteY > r.y + r.hoehe) {
            continue;
          }
          // The divider less half a millimetre. A frame at 100, 40 wide with a column of 8, gives
          // 131.5; an amount at 102 that was 36 wide shrinks to 29.5.
          const double rand = r.x + r.breite - r.teilung - 0.5;
          // Narrows only when the limit falls inside the amount's box. One that ends before it or
          // begins after it keeps its width.
          if (rand > t.x && rand < t.x + t.breite) t.breite = rand - t.x;
          // The first divided frame around the centre settles the matter, even if it changed
          // nothing.
          break;
        }
      }
    }
  }

  // Gives the number of an amount read earlier, on this or a preceding area, as the index of names
  // spans the whole form. A forward reference is an error.
  int betragVor(const Element& e, const std::string& name) const {
    const auto it = betragIndex_.find(name);
    if (it == betragIndex_.end()) {
      wirf(e, "refers to the amount " + zitat(name) + ", which is not defined before it");
    }
    return it->second;
  }

  void leseBerechnung(const Element& b, Schritt* s) {
    if (s->berechnung.art != Berechnung::Art::kKeine) wirf(b, "a second calculation");
    const std::string art = pflicht(b, "art");
    if (art == "prozent") {
      s->berechnung.art = Berechnung::Art::kProzent;
      s->berechnung.basis = betragVor(b, pflicht(b, "basis"));
      const double satz = zahl(b, "satz");
      if (satz < 0 || satz > 100) wirf(b, "satz must lie between 0 and 100");
      // Kept as an integer in hundredths of a percent, so 19 becomes 1900. Rounding is needed
      // because a product such as 0.29 * 100 comes out just below 29 and a plain cast would lose
      // one.
      s->berechnung.satzHundertstel = std::lround(satz * 100);
      // The only rounding the engine knows; the attribute may say so but cannot change it.
      if (b.attribut("runden", "kaufmaennisch") != "kaufmaennisch") {
        wirf(b, "unknown runden " + zitat(b.attribut("runden", "")));
      }
    } else if (art == "summe") {
      s->berechnung.art = Berechnung::Art::kSumme;
      for (const Element& t : b.kinder) {
        if (t.name != "summand") wirf(t, "unknown element");
        const std::string vorzeichen = t.attribut("vorzeichen", "+");
        if (vorzeichen != "+" && vorzeichen != "-") wirf(t, "vorzeichen must be + or -");
        // The sign becomes a factor of 1 or -1 beside the number of the amount.
        s->berechnung.summanden.emplace_back(vorzeichen == "+" ? 1 : -1,
                                             betragVor(t, pflicht(t, "quelle")));
      }
      if (s->berechnung.summanden.empty()) wirf(b, "a sum without summands");
    } else {
      wirf(b, "unknown art " + zitat(art));
    }
  }

  const Element& wurzel_;
  std::shared_ptr<Formular> formular_;
  std::map<std::string, std::string> konfiguration_;
  // The element behind each key, so that a message about a value can give the line it came from.
  std::map<std::string, const Element*> konfigurationZeile_;
  std::map<std::string, int> stilIndex_;
  // From element name to style index; filled by standardStile and complete before the first page
  // is read.
  std::map<std::string, int> standard_;
  std::map<std::string, int> kaestchenIndex_;
  // From name to the number of the latest amount that bears it.
  std::map<std::string, int> betragIndex_;
  double seitenBreite_ = 210;
  double seitenHoehe_ = 297;
};

}  // namespace

// Returns the prepared form, or null with a message that starts with the template's name. fehler
// has to point to a string, as it is written without a test on failure; on success it stays
// untouched.
std::shared_ptr<const Formular> bereiteVor(const Element& wurzel, const std::string& name,
                                           std::string* fehler) {
  try {
    // The Vorbereitung and its indexes end with this statement, while the form lives on through
    // the shared pointer and can only be read from here on.
    return Vorbereitung(wurzel, name).mache();
  } catch (const VorlagenFehler& f) {
    *fehler = tavo::host::latin9ToUtf8(name) + ": " + f.text;
    return nullptr;
  }
}

// Strips leading zeros from a name made of digits: 09 becomes 9 and 000 becomes 0. An empty name
// or one with any other character comes back unchanged.
std::string kennzahlNummer(const std::string& name) {
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return name;
  const std::size_t erste = name.find_first_not_of('0');
  return erste == std::string::npos ? "0" : name.substr(erste);
}

int seitenAnzahl(const Formular& formular) { return static_cast<int>(formular.seiten.size()); }

}  // namespace druck
}  // namespace tavo
