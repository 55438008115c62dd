/*
 * Keeps named text attributes in one map, which the constructor seeds and the setter and getter
 * share; two names are closed to the setter.
 */
#include "frame/verarbeitungsinformations_service_base.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

namespace {
constexpr char kBetaVersion[] = "isBetaVersion";
constexpr char kXmlVollstaendig[] = "validateXmlFull";
}  // namespace

Verarbeitungsinformationsservice::Verarbeitungsinformationsservice() {
  // Written straight into the map, because setAttribute would drop this name.
  attribute[kBetaVersion] = "false";
}

Verarbeitungsinformationsservice::~Verarbeitungsinformationsservice() = default;

void Verarbeitungsinformationsservice::setAttribute(const std::string& name,
                                                    const std::string& wert) {
  if (name == kBetaVersion || name == kXmlVollstaendig) return;
  attribute[name] = wert;
}

bool Verarbeitungsinformationsservice::getAttribute(const std::string& name,
                                                    std::string& wert) const {
  const auto it = attribute.find(name);
  // On a miss `wert` keeps the caller's text.
  if (it == attribute.end()) return false;
  wert = it->second;
  return true;
}

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
