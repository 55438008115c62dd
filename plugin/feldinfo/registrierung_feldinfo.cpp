#include <list>
#include <map>

#include "feldinfo/formular_tabelle.h"
#include "frame/fabrik_namen.h"
#include "frame/registrierung.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/erweiterung.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace registrierung {

// Announces the field-information service for every Unterfallart of the form
// table with the years that have a form of it.
bool registriereFeldInfo(tavo::tavoplugin::TavoPlugin& plugin) {
  const FormularTabelle formularTabelle;
  std::map<Unterfallart, std::list<Veranlagungszeitraum>> feldInfoZeitraeume;
  for (const Unterfallart& unterfallArt : formularTabelle.getUnterfallArten()) {
    std::list<Veranlagungszeitraum> zeitraeume =
        formularTabelle.getSupportedVeranlagungszeitraeume(unterfallArt);
    // A year with several forms of the kind is announced once.
    zeitraeume.unique([](const Veranlagungszeitraum& a, const Veranlagungszeitraum& b) {
      return a.compare(b) == 0;
    });
    feldInfoZeitraeume.insert(std::make_pair(unterfallArt, zeitraeume));
  }
  tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung erweiterung(feldInfoZeitraeume);
  erweiterung.setServiceFactoryName(fabrik::kFeldInfo);
  plugin.addErweiterung(erweiterung);
  return true;
}

}  // namespace registrierung
}  // namespace plausa
