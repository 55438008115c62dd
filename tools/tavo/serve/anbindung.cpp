#include "serve/anbindung.h"

#include <set>

#include "formular_aufbau.h"

namespace tavo {
namespace serve {

AufbauQuelle getFormularAufbau(const tavo::host::PluginLoader& plugin) {
  return [&plugin](int unterfallart, const std::string& zeitraum,
                   std::vector<AufbauAbschnitt>* abschnitte, std::string* fehler) {
    cli::FormularAufbau aufbau;
    if (!cli::FormularAufbau::hole(plugin, unterfallart, Veranlagungszeitraum(zeitraum, "YYYYZZ"),
                                   &aufbau, fehler)) {
      return false;
    }
    abschnitte->clear();
    std::set<std::string> gezeigt;
    for (const cli::FormularAbschnitt& a : aufbau.getAbschnitte()) {
      AufbauAbschnitt abschnitt;
      abschnitt.titel = a.ueberschrift;
      for (const cli::FormularZeile& z : a.zeilen) {
        AufbauZeile zeile{z.nummer, z.text, {}};
        for (const cli::FormularEintrag& e : z.eintraege) {
          const bool kennzahl = e.art == cli::FormularEintrag::Art::kKennzahl;
          // Kennzahlen are named with two digits in a case ("09").
          const std::string name = kennzahl && e.name.size() == 1 ? "0" + e.name : e.name;
          // A field drawn in several places is filled in once, where the
          // layout shows it first.
          if (aufbau.findeZeile(name) != &z || !gezeigt.insert(name).second) continue;
          zeile.felder.push_back({name, kennzahl ? e.name : "", kennzahl ? "" : e.name});
        }
        abschnitt.zeilen.push_back(std::move(zeile));
      }
      abschnitte->push_back(std::move(abschnitt));
    }
    return true;
  };
}

DruckQuelle getDruck(const tavo::host::PluginLoader&) { return DruckQuelle(); }

}  // namespace serve
}  // namespace tavo
