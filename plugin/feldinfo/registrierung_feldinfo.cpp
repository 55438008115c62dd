#include "frame/registrierung.h"

namespace plausa {
namespace registrierung {

// Stub until the field-information service exists.
bool registriereFeldInfo(tavo::tavoplugin::TavoPlugin&) { return true; }

}  // namespace registrierung
}  // namespace plausa
