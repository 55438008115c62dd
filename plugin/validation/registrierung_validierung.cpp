/*
 * Registers the validation service with the plugin under the factory name fabrik::kPruefung, for
 * the kinds 58 and 57 and the years 2008 to 2013, and returns those years to the caller.
 */
#include <list>
#include <map>

#include "frame/fabrik_namen.h"
#include "frame/registrierung.h"
#include "tavo/erweiterung.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace registrierung {

std::list<Veranlagungszeitraum> registriereValidierung(tavo::tavoplugin::TavoPlugin& plugin) {
  std::list<Veranlagungszeitraum> jahre;
  for (int jahr = 2008; jahr <= 2013; ++jahr) jahre.push_back(Veranlagungszeitraum(jahr, "YYYY"));

  std::map<Unterfallart, std::list<Veranlagungszeitraum>> pruefZeitraeume;
  // Each kind gets its own copy of the list, so jahre is still complete when it is returned.
  pruefZeitraeume.insert(std::make_pair(Unterfallart(58), jahre));
  pruefZeitraeume.insert(std::make_pair(Unterfallart(57), jahre));

  tavo::tavoplugin::TaVoValidierungsServiceErweiterung erweiterung(pruefZeitraeume);
  erweiterung.setServiceFactoryName(fabrik::kPruefung);
  erweiterung.addVorbedingung(Bedingung(0));
  plugin.addErweiterung(erweiterung);
  return jahre;
}

}  // namespace registrierung
}  // namespace plausa
