#ifndef PLAUSA_FRAME_FELDINFO_DATEN_SERVICE_H_
#define PLAUSA_FRAME_FELDINFO_DATEN_SERVICE_H_

#include "frame/service.h"
#include "tavo/iface/feldinfo_daten_service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

// The base of field-information services: joins Service to the host
// interface; every operation stays for the derived service.
class FeldInfoDatenService : public Service,
                             public virtual tavo::tavoplugin::iface::IFeldInfoDatenService {
 public:
  FeldInfoDatenService();
  ~FeldInfoDatenService() override;
};

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_FRAME_FELDINFO_DATEN_SERVICE_H_
