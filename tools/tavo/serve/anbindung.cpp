#include "serve/anbindung.h"

#include "tavo/druck/vorlage.h"

namespace tavo {
namespace serve {

namespace {

using tavo::druck::Element;

bool istUeberschrift(const Element& e) {
  const std::string stil = e.attribut("formatvorlage", "");
  return stil == "abschnitt" || stil == "unterabschnitt";
}

// The form's layout read from the template: every area of a page that holds
// Kennzahlen is a section; its heading is the area's title or its first
// heading text; a text with a row number, or a row text, starts a row; a
// Kennzahl belongs to the row before it.
void leseBereich(const Element& bereich, std::vector<AufbauAbschnitt>* abschnitte) {
  AufbauAbschnitt abschnitt;
  abschnitt.titel = bereich.attribut("titel", "");
  bool mitKennzahl = false;
  for (const Element& e : bereich.kinder) {
    if (e.name == "text" || e.name == "absatz") {
      if (istUeberschrift(e)) {
        if (abschnitt.titel.empty()) {
          abschnitt.titel = e.text;
        } else {
          abschnitt.zeilen.push_back({"", e.text, {}});
        }
      } else if (e.attribut("zeile") != nullptr ||
                 e.attribut("formatvorlage", "").rfind("zeilentext", 0) == 0) {
        abschnitt.zeilen.push_back({e.attribut("zeile", ""), e.text, {}});
      }
    } else if (e.name == "kennzahl") {
      std::string nummer = e.attribut("nummer", "");
      if (nummer.empty()) continue;
      const std::string name = nummer.size() == 1 ? "0" + nummer : nummer;
      if (abschnitt.zeilen.empty()) abschnitt.zeilen.push_back({"", "", {}});
      abschnitt.zeilen.back().felder.push_back({name, nummer, ""});
      mitKennzahl = true;
    }
  }
  if (!mitKennzahl) return;
  // Rows without fields after the last field add nothing to fill in.
  while (!abschnitt.zeilen.empty() && abschnitt.zeilen.back().felder.empty()) {
    abschnitt.zeilen.pop_back();
  }
  if (abschnitt.titel.empty()) abschnitt.titel = bereich.attribut("name", "");
  abschnitte->push_back(std::move(abschnitt));
}

void sucheBereiche(const Element& e, std::vector<AufbauAbschnitt>* abschnitte) {
  for (const Element& kind : e.kinder) {
    if (kind.name == "bereich") {
      leseBereich(kind, abschnitte);
    } else {
      sucheBereiche(kind, abschnitte);
    }
  }
}

}  // namespace

AufbauQuelle getFormularAufbau(const tavo::host::PluginLoader& plugin) {
  return [&plugin](int unterfallart, const std::string& zeitraum,
                   std::vector<AufbauAbschnitt>* abschnitte, std::string* fehler) {
    tavo::druck::VorlagenDokument dokument;
    if (!tavo::druck::holeVorlage(plugin, unterfallart, Veranlagungszeitraum(zeitraum, "YYYYZZ"),
                                  &dokument, fehler)) {
      return false;
    }
    Element wurzel;
    if (!tavo::druck::leseVorlage(dokument.bytes, dokument.info.dateiname, &wurzel, fehler)) {
      return false;
    }
    abschnitte->clear();
    for (const Element& kind : wurzel.kinder) {
      if (kind.name == "fixierungen") sucheBereiche(kind, abschnitte);
    }
    return true;
  };
}

DruckQuelle getDruck(const tavo::host::PluginLoader&) { return DruckQuelle(); }

}  // namespace serve
}  // namespace tavo
