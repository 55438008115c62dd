#include "frame/registrierung.h"

namespace plausa {
namespace registrierung {

// Stub until the validation service exists.
std::list<Veranlagungszeitraum> registriereValidierung(tavo::tavoplugin::TavoPlugin&) {
  return {};
}

}  // namespace registrierung
}  // namespace plausa
