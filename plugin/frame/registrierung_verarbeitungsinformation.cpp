#include "frame/registrierung.h"

namespace plausa {
namespace registrierung {

// Stub until the processing-information service exists.
void registriereVerarbeitungsinformation(tavo::tavoplugin::TavoPlugin&,
                                         const std::list<Veranlagungszeitraum>&) {}

}  // namespace registrierung
}  // namespace plausa
