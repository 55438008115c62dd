#ifndef PLAUSA_FRAME_REGISTRIERUNG_H_
#define PLAUSA_FRAME_REGISTRIERUNG_H_

#include <list>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/tavo_plugin.h"

// The four blocks of tavo_plugin_initialize, each defined beside its service.
// Every block builds its extension records, hands them to the host and
// destroys them; nothing is kept.
namespace plausa {
namespace registrierung {

// The validation service for 57 and 58; returns the list of registration
// years (2008 to 2013), which the processing-information block reuses.
std::list<Veranlagungszeitraum> registriereValidierung(tavo::tavoplugin::TavoPlugin& plugin);

// The processing-information service with its use cases.
void registriereVerarbeitungsinformation(tavo::tavoplugin::TavoPlugin& plugin,
                                         const std::list<Veranlagungszeitraum>& jahre);

// The fourteen print-template services.
void registriereDruckvorlagen(tavo::tavoplugin::TavoPlugin& plugin);

// The field-information service; its result is the registration's result.
bool registriereFeldInfo(tavo::tavoplugin::TavoPlugin& plugin);

}  // namespace registrierung
}  // namespace plausa

#endif  // PLAUSA_FRAME_REGISTRIERUNG_H_
