#include "tavo/sitzung/formular_aufbau.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace tavo {
namespace sitzung {

using tavo::druck::Element;

namespace {

// Blanks, tabs and line breaks folded to one space, none at either end.
std::string falte(const std::string& text) {
  std::string ergebnis;
  bool luecke = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      luecke = !ergebnis.empty();
      continue;
    }
    if (luecke) ergebnis += ' ';
    luecke = false;
    ergebnis += c;
  }
  return ergebnis;
}

bool istZiffernfolge(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "009" and "9" name the same Kennzahl.
std::string ohneFuehrendeNullen(const std::string& ziffern) {
  const std::size_t erste = ziffern.find_first_not_of('0');
  return erste == std::string::npos ? "0" : ziffern.substr(erste);
}

std::string schluessel(FormularEintrag::Art art, const std::string& name) {
  const char* vorsatz = art == FormularEintrag::Art::kKennzahl    ? "kz:"
                        : art == FormularEintrag::Art::kBerechnet ? "ber:"
                                                                  : "feld:";
  return vorsatz + name;
}

double zahl(const Element& e, const char* name) {
  const std::string* wert = e.attribut(name);
  return wert == nullptr ? 0.0 : std::strtod(wert->c_str(), nullptr);
}

bool istUeberschrift(const Element& e, const std::string& stil) {
  if (stil == "abschnitt" || stil == "unterabschnitt" || stil == "hinweis-fett") return true;
  return stil == "zeilentext-fett" && e.attribut("zeile") == nullptr;
}

bool istZeilenText(const Element& e, const std::string& stil) {
  return e.attribut("zeile") != nullptr || stil == "zeilentext" || stil == "zeilentext-klein" ||
         stil == "kopfzeile";
}

// A lower-case start continues the heading above ("zum Steuersatz von 7 %").
bool setztFort(const std::string& text) {
  if (text.empty()) return true;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return (c >= 'a' && c <= 'z') || c >= 0xDF;
}

// A text as a label: without its remarks in parentheses ("(falls ja, ...)",
// "(\xA7 4 Nr. 1 UStG)") and a closing one between dashes ("- volle EUR -"),
// which the form needs and a label does not; the text itself where nothing
// would be left.
std::string ohneAnmerkungen(const std::string& text) {
  std::string kurz;
  int tiefe = 0;
  for (const char c : text) {
    if (c == '(') {
      ++tiefe;
    } else if (c == ')' && tiefe > 0) {
      --tiefe;
    } else if (tiefe == 0) {
      kurz += c;
    }
  }
  if (tiefe != 0) kurz = text;  // unbalanced: leave it
  if (kurz.size() > 2 && kurz.compare(kurz.size() - 2, 2, " -") == 0) {
    const std::size_t auf = kurz.rfind(" - ", kurz.size() - 2);
    if (auf != std::string::npos && auf > 0) kurz.erase(auf);
  }
  kurz = falte(kurz);
  // Blanks left before punctuation where a remark stood.
  std::string ergebnis;
  for (std::size_t i = 0; i < kurz.size(); ++i) {
    if (kurz[i] == ' ' && i + 1 < kurz.size() &&
        (kurz[i + 1] == ',' || kurz[i + 1] == '.' || kurz[i + 1] == ':' || kurz[i + 1] == ';')) {
      continue;
    }
    ergebnis += kurz[i];
  }
  while (!ergebnis.empty() && (ergebnis.back() == ':' || ergebnis.back() == ' '))
    ergebnis.pop_back();
  return ergebnis.empty() ? text : ergebnis;
}

}  // namespace

// Builds a FormularAufbau element by element.
class FormularBauer {
 public:
  explicit FormularBauer(FormularAufbau* aufbau) : a_(aufbau) {}

  void fixierungen(const Element& fixierungen) {
    for (const Element& seite : fixierungen.kinder) {
      if (seite.name != "seite") continue;
      const int nummer = std::atoi(seite.attribut("nr", "0").c_str());
      for (const Element& bereich : seite.kinder) {
        if (bereich.name != "bereich") continue;
        neuerAbschnitt(falte(bereich.attribut("titel", "")), nummer);
        for (const Element& e : bereich.kinder) fixiert(e, nummer);
      }
    }
  }

  void laufdaten(const Element& laufdaten) {
    for (const Element& bereich : laufdaten.kinder) {
      if (bereich.name != "bereich") continue;
      eigenerAbschnitt_ = kKeiner;
      const int seite = std::atoi(bereich.attribut("seite", "0").c_str());
      for (const Element& e : bereich.kinder) laufend(e, bereich, seite);
    }
  }

 private:
  static constexpr std::size_t kKeiner = static_cast<std::size_t>(-1);

  struct Kasten {
    int seite;
    double x, y, breite, hoehe;
    FormularAufbau::Ort ort;
  };

  void neuerAbschnitt(const std::string& ueberschrift, int seite) {
    FormularAbschnitt abschnitt;
    abschnitt.ueberschrift = ueberschrift;
    abschnitt.seite = seite;
    a_->abschnitte_.push_back(std::move(abschnitt));
  }

  void neueZeile(const std::string& nummer, const std::string& text) {
    FormularZeile zeile;
    zeile.nummer = nummer;
    zeile.text = text;
    a_->abschnitte_.back().zeilen.push_back(std::move(zeile));
  }

  // The row without text of section `abschnitt` that takes what is drawn
  // into the section's own boxes; made on first use.
  FormularAufbau::Ort zeileOhneText(std::size_t abschnitt) {
    auto& zeilen = a_->abschnitte_[abschnitt].zeilen;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
      if (zeilen[i].text.empty()) return {abschnitt, i};
    }
    zeilen.emplace_back();
    return {abschnitt, zeilen.size() - 1};
  }

  // The current row of the last section; a row without text where the
  // section has none yet.
  FormularAufbau::Ort aktuelleZeile() {
    if (a_->abschnitte_.back().zeilen.empty()) neueZeile("", "");
    return {a_->abschnitte_.size() - 1, a_->abschnitte_.back().zeilen.size() - 1};
  }

  void trageEin(const FormularAufbau::Ort& ort, FormularEintrag eintrag) {
    const std::string s = schluessel(eintrag.art, eintrag.name);
    if (eintrag.art == FormularEintrag::Art::kKennzahl) kennzahlen_.emplace(s, ort);
    gesehen_.insert(s + "@" + std::to_string(ort.abschnitt) + "/" + std::to_string(ort.zeile));
    a_->abschnitte_[ort.abschnitt].zeilen[ort.zeile].eintraege.push_back(std::move(eintrag));
  }

  void fixiert(const Element& e, int seite) {
    const std::string stil = e.attribut("formatvorlage", "");
    FormularAbschnitt& abschnitt = a_->abschnitte_.back();
    if (e.name == "text" || e.name == "absatz") {
      const std::string text = falte(e.text);
      if (text.empty()) return;
      if (istUeberschrift(e, stil)) {
        // A heading that repeats the title of its empty area adds nothing.
        if (!abschnitt.zeilen.empty() || abschnitt.ueberschrift != text) {
          neuerAbschnitt(text, seite);
        }
      } else if (istZeilenText(e, stil)) {
        // Text without a row number below a numbered row that holds nothing
        // yet is a remark of that row, not a row of its own.
        const bool anmerkung = e.attribut("zeile") == nullptr && !abschnitt.zeilen.empty() &&
                               !abschnitt.zeilen.back().nummer.empty() &&
                               abschnitt.zeilen.back().eintraege.empty();
        if (!anmerkung) neueZeile(e.attribut("zeile", ""), text);
      }
    } else if (e.name == "kennzahl") {
      const std::string nummer = e.attribut("nummer", "");
      if (!istZiffernfolge(nummer)) return;
      trageEin(aktuelleZeile(),
               {FormularEintrag::Art::kKennzahl, ohneFuehrendeNullen(nummer), e.name, e.zeile});
    } else if (e.name == "rahmen" || e.name == "kaestchen") {
      // A box belongs to the row it follows; boxes to tick, and boxes
      // before any row, to their section.
      FormularAufbau::Ort ort{a_->abschnitte_.size() - 1, kKeiner};
      if (e.name == "rahmen" && !abschnitt.zeilen.empty()) ort.zeile = abschnitt.zeilen.size() - 1;
      kaesten_.push_back(
          {seite, zahl(e, "x"), zahl(e, "y"), zahl(e, "breite"), zahl(e, "hoehe"), ort});
      const std::string* name = e.attribut("name");
      if (e.name == "kaestchen" && name != nullptr) benannteKaestchen_.emplace(*name, ort);
    }
  }

  void laufend(const Element& e, const Element& bereich, int seite) {
    std::vector<FormularEintrag> eintraege;
    const std::string* kennzahl = e.attribut("kennzahl");
    if (kennzahl != nullptr && istZiffernfolge(*kennzahl)) {
      eintraege.push_back(
          {FormularEintrag::Art::kKennzahl, ohneFuehrendeNullen(*kennzahl), e.name, e.zeile});
    }
    if (const std::string* quelle = e.attribut("quelle")) {
      if (!quelle->empty() && *quelle != "berechnung") {
        eintraege.push_back({FormularEintrag::Art::kFeld, *quelle, e.name, e.zeile});
      }
    }
    // An amount the form computes, named as the template names it.
    const std::string* name = e.attribut("name");
    if (e.name == "betrag" && eintraege.empty() && name != nullptr && !name->empty() &&
        (e.attribut("bezug") != nullptr || e.attribut("quelle", "") == "berechnung")) {
      eintraege.push_back({FormularEintrag::Art::kBerechnet, *name, e.name, e.zeile});
    }
    for (const Element& teil : e.kinder) {
      const std::string* quelle = teil.attribut("quelle");
      if (teil.name == "teil" && quelle != nullptr && !quelle->empty()) {
        eintraege.push_back({FormularEintrag::Art::kFeld, *quelle, e.name, teil.zeile});
      }
    }
    if (eintraege.empty()) return;
    // A computed amount is shown only in the row of the box it is drawn into.
    if (eintraege[0].art == FormularEintrag::Art::kBerechnet && findeKasten(e, seite) == nullptr) {
      return;
    }
    FormularAufbau::Ort ort = findeOrt(e, bereich, seite);
    if (ort.zeile == kKeiner) ort = zeileOhneText(ort.abschnitt);
    for (FormularEintrag& eintrag : eintraege) {
      const std::string s = schluessel(eintrag.art, eintrag.name);
      // A Kennzahl keeps the row of its label; anything else is listed once
      // per row.
      if (eintrag.art == FormularEintrag::Art::kKennzahl && kennzahlen_.count(s) != 0) continue;
      if (gesehen_.count(s + "@" + std::to_string(ort.abschnitt) + "/" +
                         std::to_string(ort.zeile)) != 0) {
        continue;
      }
      trageEin(ort, std::move(eintrag));
    }
  }

  // Where a running element is drawn: the row of its Kennzahl, of its
  // marking's first box, of the smallest box around its position, else its
  // own section.
  FormularAufbau::Ort findeOrt(const Element& e, const Element& bereich, int seite) {
    const std::string* kennzahl = e.attribut("kennzahl");
    if (kennzahl != nullptr && istZiffernfolge(*kennzahl)) {
      const auto it = kennzahlen_.find(
          schluessel(FormularEintrag::Art::kKennzahl, ohneFuehrendeNullen(*kennzahl)));
      if (it != kennzahlen_.end()) return it->second;
    }
    for (const Element& auswahl : e.kinder) {
      const std::string* kaestchen = auswahl.attribut("kaestchen");
      if (kaestchen == nullptr) continue;
      const auto it = benannteKaestchen_.find(*kaestchen);
      if (it != benannteKaestchen_.end()) return it->second;
    }
    if (const Kasten* kasten = findeKasten(e, seite)) return kasten->ort;
    if (eigenerAbschnitt_ == kKeiner) {
      neuerAbschnitt("", 0);
      neueZeile("", "");
      eigenerAbschnitt_ = a_->abschnitte_.size() - 1;
      a_->abschnitte_.back().ueberschrift = falte(bereich.attribut("titel", ""));
    }
    return {eigenerAbschnitt_, 0};
  }

  // The smallest box on `seite` around the position of `e`, or null.
  const Kasten* findeKasten(const Element& e, int seite) const {
    const double x = zahl(e, "x") + 0.5;
    const double y = zahl(e, "y") + 0.5;
    const Kasten* bester = nullptr;
    for (const Kasten& k : kaesten_) {
      if (k.seite != seite || x < k.x || x > k.x + k.breite || y < k.y || y > k.y + k.hoehe) {
        continue;
      }
      if (bester == nullptr || k.breite * k.hoehe < bester->breite * bester->hoehe) bester = &k;
    }
    return bester;
  }

  FormularAufbau* a_;
  std::vector<Kasten> kaesten_;
  std::map<std::string, FormularAufbau::Ort> benannteKaestchen_;
  std::size_t eigenerAbschnitt_ = kKeiner;
  std::map<std::string, FormularAufbau::Ort> kennzahlen_;  // where each Kennzahl's label is
  std::set<std::string> gesehen_;                          // key@section/row
};

bool FormularAufbau::baue(const Element& wurzel, FormularAufbau* aufbau, std::string* fehler) {
  *aufbau = FormularAufbau();
  if (wurzel.name != "tavoprint") {
    *fehler = "the print template's root is <" + wurzel.name + ">, not <tavoprint>";
    return false;
  }
  FormularBauer bauer(aufbau);
  for (const Element& e : wurzel.kinder) {
    if (e.name == "fixierungen") bauer.fixierungen(e);
  }
  for (const Element& e : wurzel.kinder) {
    if (e.name == "laufdaten") bauer.laufdaten(e);
  }
  aufbau->ordne();
  return true;
}

void FormularAufbau::ordne() {
  // Rows without text or entries, and then sections without heading or
  // rows, say nothing.
  std::vector<FormularAbschnitt> behalten;
  for (FormularAbschnitt& a : abschnitte_) {
    std::vector<FormularZeile> zeilen;
    for (FormularZeile& z : a.zeilen) {
      if (!z.text.empty() || !z.eintraege.empty()) zeilen.push_back(std::move(z));
    }
    a.zeilen = std::move(zeilen);
    if (!a.ueberschrift.empty() || !a.zeilen.empty()) behalten.push_back(std::move(a));
  }
  abschnitte_ = std::move(behalten);
  // The label of a name comes from the row that says most about it: one with
  // text, holding the fewest names; the first of equals.
  orte_.clear();
  std::map<std::string, std::size_t> gewicht;
  for (std::size_t a = 0; a < abschnitte_.size(); ++a) {
    for (std::size_t z = 0; z < abschnitte_[a].zeilen.size(); ++z) {
      const FormularZeile& zeile = abschnitte_[a].zeilen[z];
      const std::size_t namen = static_cast<std::size_t>(
          std::count_if(zeile.eintraege.begin(), zeile.eintraege.end(),
                        [](const auto& e) { return e.art != FormularEintrag::Art::kBerechnet; }));
      const std::size_t g = namen + (zeile.text.empty() ? 100000 : 0);
      for (const FormularEintrag& e : zeile.eintraege) {
        if (e.art == FormularEintrag::Art::kBerechnet) continue;
        const std::string s = schluessel(e.art, e.name);
        const auto bisher = gewicht.find(s);
        if (bisher != gewicht.end() && bisher->second <= g) continue;
        gewicht[s] = g;
        orte_[s] = Ort{a, z};
      }
    }
  }
}

bool FormularAufbau::hole(const tavo::host::PluginLoader& plugin, int unterfallart,
                          const Veranlagungszeitraum& zeitraum, FormularAufbau* aufbau,
                          std::string* fehler) {
  tavo::druck::VorlagenDokument dokument;
  Element wurzel;
  return tavo::druck::holeVorlage(plugin, unterfallart, zeitraum, &dokument, fehler) &&
         tavo::druck::leseVorlage(dokument.bytes, dokument.info.dateiname, &wurzel, fehler) &&
         baue(wurzel, aufbau, fehler);
}

const FormularAufbau::Ort* FormularAufbau::finde(const std::string& feldName) const {
  const auto it =
      istZiffernfolge(feldName)
          ? orte_.find(schluessel(FormularEintrag::Art::kKennzahl, ohneFuehrendeNullen(feldName)))
          : orte_.find(schluessel(FormularEintrag::Art::kFeld, feldName));
  return it == orte_.end() ? nullptr : &it->second;
}

const FormularZeile* FormularAufbau::findeZeile(const std::string& feldName) const {
  const Ort* ort = finde(feldName);
  return ort == nullptr ? nullptr : &abschnitte_[ort->abschnitt].zeilen[ort->zeile];
}

const FormularAbschnitt* FormularAufbau::findeAbschnitt(const std::string& feldName) const {
  const Ort* ort = finde(feldName);
  return ort == nullptr ? nullptr : &abschnitte_[ort->abschnitt];
}

std::string FormularAufbau::getBezeichnung(const std::string& feldName) const {
  const Ort* ort = finde(feldName);
  if (ort == nullptr) return feldName;
  const std::string& zeile = abschnitte_[ort->abschnitt].zeilen[ort->zeile].text;
  const std::string text = zeile.empty() ? zeile : ohneAnmerkungen(zeile);
  const std::string& ueberschrift = abschnitte_[ort->abschnitt].ueberschrift;
  if (!setztFort(text) || ueberschrift.empty()) return text.empty() ? feldName : text;
  const std::string kopf = ohneAnmerkungen(ueberschrift);
  return text.empty() ? kopf : kopf + ": " + text;
}

}  // namespace sitzung
}  // namespace tavo
