#ifndef TAVO_IFACE_SERVICE_H_
#define TAVO_IFACE_SERVICE_H_

#include "tavo/export.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

// The virtual base of every service a plug-in hands to its host. Factories
// return this interface; destroying an object through it destroys it whole.
class TAVO_HOST_API IService {
 public:
  virtual ~IService();
  virtual bool isAlive() const = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_IFACE_SERVICE_H_
