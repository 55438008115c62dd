// The out-of-line destructors of the host interfaces: as key functions they
// keep each interface's vtable and type information in this library only, so
// that host and plug-in agree on one identity per interface.
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/feld_format.h"
#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/iface/verarbeitungsinformations_service.h"
#include "tavo/kennzahl_meta_information.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

IService::~IService() = default;
IValidierungsService::~IValidierungsService() = default;
IVerarbeitungsinformationsservice::~IVerarbeitungsinformationsservice() = default;
IDruckvorlagenService::~IDruckvorlagenService() = default;
IFeldInfoDatenService::~IFeldInfoDatenService() = default;
IVeranlagungszeitraum::~IVeranlagungszeitraum() = default;
IFeldFormat::~IFeldFormat() = default;
IKennzahlMetaInformation::~IKennzahlMetaInformation() = default;

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo
