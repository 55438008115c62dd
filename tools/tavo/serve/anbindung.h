#ifndef TAVO_TOOLS_SERVE_ANBINDUNG_H_
#define TAVO_TOOLS_SERVE_ANBINDUNG_H_

#include "serve/formular_api.h"
#include "tavo/plugin_loader.h"

namespace tavo {
namespace serve {

// The PDF of a case through the print engine; empty when this build has none.
DruckQuelle getDruck(const tavo::host::PluginLoader& plugin);

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_ANBINDUNG_H_
