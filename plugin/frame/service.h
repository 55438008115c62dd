#ifndef PLAUSA_FRAME_SERVICE_H_
#define PLAUSA_FRAME_SERVICE_H_

#include "tavo/iface/service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

// The common base of the plug-in's services: a service is alive from the end
// of its construction until its destruction begins. The host destroys the
// services it owns through IService, which runs every destructor.
class Service : public virtual tavo::tavoplugin::iface::IService {
 public:
  Service();
  ~Service() override;

  bool isAlive() const override;

 private:
  bool alive;
};

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_FRAME_SERVICE_H_
