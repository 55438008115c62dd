// tavo rules: the catalogue of every check, the plug-in's and the host's.

#include <string>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "plugin_katalog_data.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/sitzung/json_schreiber.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::sitzung::JsonSchreiber;

namespace {

// One check as the command shows it; texts in ISO 8859-15.
struct Eintrag {
  std::string schluessel;
  int nummer = 0;  // the plug-in's message number, 0 for the host's checks
  // Only a pointer, so the text must outlive the entry; getKatalog passes a literal or
  // Befund::kQuelle.
  const char* quelle;
  std::string jahre;
  std::string prueft;
  std::string meldung;
};

// Joins both catalogues into one form, the plug-in's checks first and then the host's. The listing
// keeps this order.
std::vector<Eintrag> getKatalog() {
  std::vector<Eintrag> katalog;
  for (std::size_t i = 0; i < kPluginRegelnAnzahl; ++i) {
    const PluginRegel& r = kPluginRegeln[i];
    // PluginRegel has no field for source or years, so all plug-in checks get the same two texts
    // here.
    katalog.push_back(
        {r.schluessel, r.nummer, "plugin", "2008-2013, 57 and 58", r.prueft, r.meldung});
  }
  for (const tavo::regeln::Regel& r : tavo::regeln::getRegelKatalog()) {
    katalog.push_back(
        {r.schluessel, 0, tavo::nachrechnung::Befund::kQuelle, r.jahre, r.prueft, r.meldung});
  }
  return katalog;
}

void schreibeJson(JsonSchreiber& j, const Eintrag& e) {
  j.beginObjekt().schluessel("key").wert(e.schluessel);
  // Zero marks a check without a message number, so the key is left out instead of showing a 0.
  if (e.nummer != 0) j.schluessel("number").wert(e.nummer);
  j.schluessel("source").wert(e.quelle).schluessel("years").wert(e.jahre);
  // The message is ISO 8859-15 in the plug-in's table and therefore goes through wertLatin9, not
  // wert.
  j.schluessel("checks").wert(e.prueft).schluessel("message").wertLatin9(e.meldung);
  j.endeObjekt();
}

// Each label is filled up to nine characters, so the values start in one column; a new label has
// to keep to that width.
std::string alsText(const Eintrag& e) {
  return "key:     " + e.schluessel + "\n" +
         (e.nummer != 0 ? "number:  " + std::to_string(e.nummer) + "\n" : std::string()) +
         "source:  " + e.quelle + "\nyears:   " + e.jahre + "\nchecks:  " + e.prueft +
         "\nmessage: " + fuerAnzeige(e.meldung) + "\n";
}

struct RegelOptionen {
  bool json = false;
  std::string schluessel;  // empty: every check
};

// With a key, shows that one check in full; without one, lists them all, and the text list leaves
// out the messages. An unknown key ends in kStatusFehler.
int befehlRules(const RegelOptionen& o, Umgebung&) {
  const std::vector<Eintrag> katalog = getKatalog();
  if (!o.schluessel.empty()) {
    std::vector<std::string> namen;
    for (const Eintrag& e : katalog) {
      // The key must match exactly. Keys passed over are collected, so when the loop ends without
      // a hit `namen` holds the whole catalogue for getVorschlag.
      if (e.schluessel != o.schluessel) {
        namen.push_back(e.schluessel);
        continue;
      }
      if (o.json) {
        JsonSchreiber j;
        schreibeJson(j, e);
        schreibeAus(j.text() + "\n");
      } else {
        schreibeAus(alsText(e));
      }
      // The status also depends on the output: if it cannot be finished, the command fails even
      // though the check was found.
      return beendeAusgabe() ? kStatusOk : kStatusFehler;
    }
    meldeFehler("no check has the key '" + nameFuerAnzeige(o.schluessel) + "'" +
                getVorschlag(o.schluessel, namen));
    return kStatusFehler;
  }
  if (o.json) {
    JsonSchreiber j;
    // The full catalogue is an array even if it has one entry or none, while a single key above
    // gives a bare object.
    j.beginListe();
    for (const Eintrag& e : katalog) schreibeJson(j, e);
    j.endeListe();
    schreibeAus(j.text() + "\n");
  } else {
    std::string text;
    for (const Eintrag& e : katalog) {
      // A numbered check reads "KEY 12 (plugin, 2008-2013, 57 and 58): ..."; without a number the
      // bracket follows the key directly.
      text += e.schluessel + (e.nummer != 0 ? " " + std::to_string(e.nummer) : std::string()) +
              " (" + e.quelle + ", " + e.jahre + "): " + e.prueft + "\n";
    }
    schreibeAus(text);
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

BefehlEintrag rulesBefehl() {
  return Befehl<RegelOptionen>("rules", "[KEY]",
                               "Lists every check with its key, source (the plug-in for 2008 to "
                               "2013, the host for\n2014 to 2026 and its arithmetic), years and "
                               "what it checks; with KEY, one check\nwith its message. The "
                               "findings of validate name these keys.\n")
      .zweck("list every check with its key and source, or explain one")
      .option(kFormatOption, format(&RegelOptionen::json))
      .positionen(0, 1,
                  [](RegelOptionen& o, const std::vector<std::string>& p, std::string*) {
                    // Without an argument the key stays empty, which befehlRules takes as the wish
                    // for the whole list.
                    if (!p.empty()) o.schluessel = p[0];
                    return true;
                  })
      .beispiele(
          "  tavo rules\n"
          "  tavo rules Kennzahl_Pflicht_fehlt\n"
          "  tavo rules Regel_Steuer_zu_hoch --format json\n")
      .lauf(befehlRules);
}

}  // namespace cli
}  // namespace tavo
