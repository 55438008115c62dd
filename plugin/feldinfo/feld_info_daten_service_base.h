#ifndef PLAUSA_FELDINFO_FELD_INFO_DATEN_SERVICE_BASE_H_
#define PLAUSA_FELDINFO_FELD_INFO_DATEN_SERVICE_BASE_H_

#include <list>
#include <string>

#include "feldinfo/kennzahl_tabelle.h"
#include "frame/feldinfo_daten_service.h"

namespace plausa {

// The field-information service's selection lists, answered from its own
// Kennzahl table; the other operations are left to the derived service.
class FeldInfoDatenServiceBase : public tavo::pluginbasis::intern::FeldInfoDatenService {
 public:
  FeldInfoDatenServiceBase();
  ~FeldInfoDatenServiceBase() override;
  FeldInfoDatenServiceBase(const FeldInfoDatenServiceBase&) = delete;
  FeldInfoDatenServiceBase& operator=(const FeldInfoDatenServiceBase&) = delete;

  // Replaces the content of `listen` with the selection lists of `feldName`
  // in the year of `vz` (all fields of the year for the empty name); true when
  // `listen` is not empty. The Unterfallart plays no part. Throws
  // std::logic_error for a year outside 2008 to 2013, leaving `listen` as it was.
  bool getAuswahllisten(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                        const std::string& feldName,
                        std::list<tavo::data::AuswahllistenInformation>& listen) const override;

 protected:
  KennzahlTabelle auswahlTabelle;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_INFO_DATEN_SERVICE_BASE_H_
