// The factory export of the processing-information service.
#include "frame/ablaufverfolgung.h"
#include "frame/fabrik_namen.h"
#include "frame/plausa_export.h"
#include "frame/verarbeitungsinformations_service.h"
#include "tavo/iface/service.h"

extern "C" {

// A new service for every call, owned by the host.
PLAUSA_EXPORT tavo::tavoplugin::iface::IService* PLAUSA_FABRIK_VERARBEITUNGSINFORMATION() {
  tavo::pluginbasis::intern::Ablaufverfolgung spur(
      tavo::pluginbasis::intern::kPluginKategorie,
      "PlausaPlugin::" PLAUSA_FABRIK_TEXT(PLAUSA_FABRIK_VERARBEITUNGSINFORMATION));
  return plausa::intern::erzeugeVerarbeitungsinformationsservice();
}

}  // extern "C"
