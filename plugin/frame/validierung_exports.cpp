// The factory export of the validation service.
#include "frame/ablaufverfolgung.h"
#include "frame/plausa_export.h"
#include "tavo/iface/service.h"
#include "validation/plausa_validierungs_service.h"

extern "C" {

// The library's one validation service; the host must not delete it.
PLAUSA_EXPORT tavo::tavoplugin::iface::IService* tavo_plugin_get_check_service() {
  tavo::pluginbasis::intern::Ablaufverfolgung spur(tavo::pluginbasis::intern::kPluginKategorie,
                                                   "PlausaPlugin::tavo_plugin_get_check_service");
  return plausa::getValidierungsService();
}

}  // extern "C"
