/*
 * Answers the selection-list query from the service's own table.
 */
#include "feldinfo/feld_info_daten_service_base.h"

namespace plausa {

FeldInfoDatenServiceBase::FeldInfoDatenServiceBase() = default;

FeldInfoDatenServiceBase::~FeldInfoDatenServiceBase() = default;

bool FeldInfoDatenServiceBase::getAuswahllisten(
    const Unterfallart&, const Veranlagungszeitraum& vz, const std::string& feldName,
    std::list<tavo::data::AuswahllistenInformation>& listen) const {
  // The query runs before the assignment, so an exception from it leaves the caller's list
  // unchanged.
  listen = auswahlTabelle.findAuswahllistenByJahrFeld(vz, feldName);
  return !listen.empty();
}

}  // namespace plausa
