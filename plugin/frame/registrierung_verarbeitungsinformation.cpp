/*
 * Builds one processing-information record, marks it with the standard flag, names its factory and
 * fills it with a use case per year and Unterfallart before handing it to the plug-in.
 */
#include "frame/fabrik_namen.h"
#include "frame/registrierung.h"
#include "tavo/erweiterung.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace registrierung {

void registriereVerarbeitungsinformation(tavo::tavoplugin::TavoPlugin& plugin,
                                         const std::list<Veranlagungszeitraum>& jahre) {
  tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung erweiterung;
  erweiterung.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, true);
  erweiterung.setServiceFactoryName(fabrik::kVerarbeitungsinformation);
  // Each year adds two entries, 58 before 57, so the six years 2008 to 2013 give twelve. An empty
  // list still registers the record, without use cases.
  for (const Veranlagungszeitraum& jahr : jahre) {
    erweiterung.fuegeAnwendungsfallHinzu("SorbelAnmeldung", "UStVA", Unterfallart(58), jahr);
    erweiterung.fuegeAnwendungsfallHinzu("SorbelAnmeldung", "UStVA", Unterfallart(57), jahr);
  }
  plugin.addErweiterung(erweiterung);
}

}  // namespace registrierung
}  // namespace plausa
