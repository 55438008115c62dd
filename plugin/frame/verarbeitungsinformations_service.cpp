#include "frame/verarbeitungsinformations_service.h"

#include <memory>

#include "gemeinsam/text.h"

namespace plausa {
namespace intern {

Verarbeitungsinformationsservice::Verarbeitungsinformationsservice() = default;

Verarbeitungsinformationsservice::~Verarbeitungsinformationsservice() = default;

tavo::tavoplugin::iface::IService* erzeugeVerarbeitungsinformationsservice() {
  // Held until it is handed over, so that running out of memory in
  // setAttribute does not leave the object behind.
  auto dienst = std::make_unique<Verarbeitungsinformationsservice>();
  dienst->setAttribute("allowNonAuthenticatedTransmission", ::plausa::util::toString(false));
  return dienst.release();
}

}  // namespace intern
}  // namespace plausa
