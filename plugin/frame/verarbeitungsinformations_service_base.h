#ifndef PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_BASE_H_
#define PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_BASE_H_

#include <map>
#include <string>

#include "frame/service.h"
#include "tavo/iface/verarbeitungsinformations_service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

// The base of processing-information services: named text attributes.
// "isBetaVersion" is "false" from construction on and cannot be changed;
// "validateXmlFull" is refused and never gets a value. Holds no lock:
// setAttribute must not run at the same time as another call on the object.
class Verarbeitungsinformationsservice
    : public Service,
      public virtual tavo::tavoplugin::iface::IVerarbeitungsinformationsservice {
 public:
  Verarbeitungsinformationsservice();
  ~Verarbeitungsinformationsservice() override;

  // Stores `wert` under `name` (names compare byte for byte); the two names
  // above are dropped silently.
  void setAttribute(const std::string& name, const std::string& wert) override;
  bool getAttribute(const std::string& name, std::string& wert) const override;

 protected:
  std::map<std::string, std::string> attribute;  // values by name
};

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_FRAME_VERARBEITUNGSINFORMATIONS_SERVICE_BASE_H_
