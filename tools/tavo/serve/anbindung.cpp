#include "serve/anbindung.h"

namespace tavo {
namespace serve {

AufbauQuelle getFormularAufbau(const tavo::host::PluginLoader&) {
  return [](int, const std::string&, std::vector<AufbauAbschnitt>* abschnitte, std::string*) {
    abschnitte->clear();
    return true;
  };
}

DruckQuelle getDruck(const tavo::host::PluginLoader&) { return DruckQuelle(); }

}  // namespace serve
}  // namespace tavo
