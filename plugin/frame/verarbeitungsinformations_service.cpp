#include "frame/verarbeitungsinformations_service.h"

#include "util/text.h"

namespace tavo {
namespace plausa {
namespace intern {

Verarbeitungsinformationsservice::Verarbeitungsinformationsservice() = default;

Verarbeitungsinformationsservice::~Verarbeitungsinformationsservice() = default;

tavo::tavoplugin::iface::IService* erzeugeVerarbeitungsinformationsservice() {
  auto* dienst = new Verarbeitungsinformationsservice();
  dienst->setAttribute("allowNonAuthenticatedTransmission", ::plausa::util::toString(false));
  return dienst;
}

}  // namespace intern
}  // namespace plausa
}  // namespace tavo
