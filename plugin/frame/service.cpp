#include "frame/service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

Service::Service() : alive(true) {}

Service::~Service() { alive = false; }

bool Service::isAlive() const { return alive; }

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
