#ifndef TAVO_DATEN_SERVICE_H_
#define TAVO_DATEN_SERVICE_H_

#include <functional>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/feld_schluessel.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/unterfallart.h"

namespace tavo {
namespace tavoplugin {
class TavoPlugin;
namespace iface {
class IService;
}
}  // namespace tavoplugin

namespace service {

// The host's data service of one data kind and period, answered from the
// field-information service that the loaded plug-in registered for them.
class TAVO_HOST_API TaVoUfaVzDatenService {
 public:
  virtual ~TaVoUfaVzDatenService();
  // Fills `out` and answers true when the field is known.
  virtual bool getKennzahlMetaInformation(const FeldSchluessel& key,
                                          tavo::data::KennzahlMetaInformation& out) const = 0;
  // True when `name` is a Kennzahl of the data kind and period.
  virtual bool isKennzahl(const std::string& name) const = 0;
};

// Where data services come from: the registration of the loaded plug-in and a
// way to obtain a service through a factory by its name. The plug-in loader
// sets it after a registration; tests may set their own. Not owned.
struct FeldInfoQuelle {
  const tavo::tavoplugin::TavoPlugin* registrierung = nullptr;
  std::function<tavo::tavoplugin::iface::IService*(const std::string& factoryName)> fabrik;
};
TAVO_HOST_API void setzeFeldInfoQuelle(const FeldInfoQuelle& quelle);

// A data service for the kind and period, owned by the caller; null when no
// field-information extension is registered for them.
TAVO_HOST_API TaVoUfaVzDatenService* getUfaVzDatenService(const Unterfallart& unterfallart,
                                                          const Veranlagungszeitraum& zeitraum);

}  // namespace service
}  // namespace tavo

#endif  // TAVO_DATEN_SERVICE_H_
