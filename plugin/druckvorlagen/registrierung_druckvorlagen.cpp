#include "frame/registrierung.h"

namespace plausa {
namespace registrierung {

// Stub until the print-template services exist.
void registriereDruckvorlagen(tavo::tavoplugin::TavoPlugin&) {}

}  // namespace registrierung
}  // namespace plausa
