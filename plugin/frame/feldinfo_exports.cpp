// The factory export of the field-information service.
#include "feldinfo/feld_info_service_erweiterung_impl.h"
#include "frame/fabrik_namen.h"
#include "frame/plausa_export.h"
#include "tavo/iface/service.h"

extern "C" {

// The library's one field-information service; the host must not delete it.
PLAUSA_EXPORT tavo::tavoplugin::iface::IService* PLAUSA_FABRIK_FELDINFO() {
  return &plausa::feldinfo::getFeldInfoService();
}

}  // extern "C"
