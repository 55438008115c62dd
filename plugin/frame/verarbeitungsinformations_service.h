#ifndef PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_H_
#define PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_H_

#include "frame/verarbeitungsinformations_service_base.h"
#include "tavo/iface/service.h"

namespace plausa {
namespace intern {

// The processing-information service of this plug-in: the attribute rules of
// its base, nothing added. A new object for every request, owned by the host.
class Verarbeitungsinformationsservice
    : public tavo::pluginbasis::intern::Verarbeitungsinformationsservice {
 public:
  Verarbeitungsinformationsservice();
  ~Verarbeitungsinformationsservice() override;
};

// A new service with "allowNonAuthenticatedTransmission" set to "false",
// handed over as its IService; the caller owns it.
tavo::tavoplugin::iface::IService* erzeugeVerarbeitungsinformationsservice();

}  // namespace intern
}  // namespace plausa

#endif  // PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_H_
