#ifndef TAVO_TOOLS_VORLAGE_HOLEN_H_
#define TAVO_TOOLS_VORLAGE_HOLEN_H_

#include <string>

#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/plugin_loader.h"
#include "tavo/veranlagungszeitraum.h"

namespace tavo {
namespace cli {

// The print template of the kind for `zeitraum` (its year selects the
// service), inflated into `dokument`, with its record; false with a message
// in `fehler` when none is registered or the bytes do not inflate to the
// length the record gives. Shared by `tavo template` and the C API; safe on
// any thread while `plugin` stays loaded.
bool holeVorlage(const tavo::host::PluginLoader& plugin, int ufa, const Veranlagungszeitraum& zeitraum,
                 std::string* dokument, DruckvorlagenInfo* info, std::string* fehler);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_VORLAGE_HOLEN_H_
