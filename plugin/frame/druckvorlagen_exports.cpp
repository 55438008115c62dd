// The factory exports of the print-template services, one per data kind and
// year. Each makes a new service, owned by the host; none writes trace lines.
#include "druckvorlagen/druckvorlagen_service.h"
#include "frame/fabrik_namen.h"
#include "frame/plausa_export.h"
#include "tavo/iface/service.h"

#define PLAUSA_DRUCKVORLAGEN_FACTORY(datenart, jahr)                                               \
  PLAUSA_EXPORT tavo::tavoplugin::iface::IService* PLAUSA_FABRIK_DRUCKVORLAGEN(datenart, jahr)() { \
    return plausa::intern::erzeugeDruckvorlagenService(datenart, jahr);                            \
  }

extern "C" {

PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2008)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2008)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2009)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2009)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2010)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2010)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2011)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2011)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2012)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2012)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2013)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2013)
PLAUSA_DRUCKVORLAGEN_FACTORY(57, 2014)
PLAUSA_DRUCKVORLAGEN_FACTORY(58, 2014)

}  // extern "C"

#undef PLAUSA_DRUCKVORLAGEN_FACTORY
