#ifndef TAVO_IFACE_VERARBEITUNGSINFORMATIONS_SERVICE_H_
#define TAVO_IFACE_VERARBEITUNGSINFORMATIONS_SERVICE_H_

#include <string>

#include "tavo/export.h"
#include "tavo/iface/service.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

// Named text attributes that tell the host how to process a plug-in's cases.
class TAVO_HOST_API IVerarbeitungsinformationsservice : public virtual IService {
 public:
  ~IVerarbeitungsinformationsservice() override;
  virtual void setAttribute(const std::string& name, const std::string& wert) = 0;
  // False, and `wert` untouched, when the attribute has no value.
  virtual bool getAttribute(const std::string& name, std::string& wert) const = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_IFACE_VERARBEITUNGSINFORMATIONS_SERVICE_H_
