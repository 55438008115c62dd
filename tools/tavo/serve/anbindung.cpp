#include "serve/anbindung.h"

namespace tavo {
namespace serve {

DruckQuelle getDruck(const tavo::host::PluginLoader&) { return DruckQuelle(); }

}  // namespace serve
}  // namespace tavo
