// The factory export of the validation service.
#include "frame/ablaufverfolgung.h"
#include "frame/fabrik_namen.h"
#include "frame/plausa_export.h"
#include "tavo/iface/service.h"
#include "validation/plausa_validierungs_service.h"

extern "C" {

// The library's one validation service; the host must not delete it.
PLAUSA_EXPORT tavo::tavoplugin::iface::IService* PLAUSA_FABRIK_PRUEFUNG() {
  tavo::pluginbasis::intern::Ablaufverfolgung spur(
      tavo::pluginbasis::intern::kPluginKategorie,
      "PlausaPlugin::" PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_PRUEFUNG));
  return plausa::getValidierungsService();
}

}  // extern "C"
