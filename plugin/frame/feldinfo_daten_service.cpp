#include "frame/feldinfo_daten_service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

FeldInfoDatenService::FeldInfoDatenService() = default;
FeldInfoDatenService::~FeldInfoDatenService() = default;

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
