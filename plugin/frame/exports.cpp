// The registration, type and version exports of libplausa.so. Each forwards
// to the registration blocks or copies a constant.
//
// Load hook: on Linux the library receives no thread attach or detach
// notifications that it would have to decline, so it has no hook of its own;
// loading runs only the static initialisation of its tables and texts.
#include <cstring>
#include <list>

#include "frame/ablaufverfolgung.h"
#include "frame/plausa_export.h"
#include "frame/registrierung.h"
#include "frame/version.h"
#include "tavo/tavo_plugin.h"

namespace {

using tavo::pluginbasis::intern::Ablaufverfolgung;
using tavo::pluginbasis::intern::kPluginKategorie;

constexpr char kProduktVersion[] = PLAUSA_PRODUKT_VERSION;
constexpr char kFileVersion[] = "2018, 4, 15, 0";
constexpr int kPluginTyp = 1;

}  // namespace

extern "C" {

// Stamps the versions and registers the seventeen extensions in their fixed
// order. False only for a null registration object.
PLAUSA_EXPORT bool tavo_plugin_initialize(tavo::tavoplugin::TavoPluginV1* plugin) {
  Ablaufverfolgung spur(kPluginKategorie, "PlausaPlugin::tavo_plugin_initialize");
  if (plugin == nullptr) return false;
  plugin->setProduktVersion(kProduktVersion);
  plugin->setFileVersion(kFileVersion);
  const std::list<Veranlagungszeitraum> jahre =
      plausa::registrierung::registriereValidierung(*plugin);
  plausa::registrierung::registriereVerarbeitungsinformation(*plugin, jahre);
  plausa::registrierung::registriereDruckvorlagen(*plugin);
  return plausa::registrierung::registriereFeldInfo(*plugin);
}

PLAUSA_EXPORT void tavo_plugin_get_types(std::list<int>& types) {
  Ablaufverfolgung spur(kPluginKategorie, "PlausaPlugin::tavo_plugin_get_types");
  types.push_back(kPluginTyp);
}

// The buffers must hold 15 and 12 bytes: the texts with their terminating zero.
PLAUSA_EXPORT char* getTavoSharedLibFileversion(char* buffer) {
  if (buffer != nullptr) std::memcpy(buffer, kFileVersion, sizeof kFileVersion);
  return buffer;
}

PLAUSA_EXPORT char* getTavoSharedLibProductversion(char* buffer) {
  if (buffer != nullptr) std::memcpy(buffer, kProduktVersion, sizeof kProduktVersion);
  return buffer;
}

}  // extern "C"
