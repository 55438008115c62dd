#ifndef PLAUSA_VALIDATION_STEUERFALL_VALIDATOR_H_
#define PLAUSA_VALIDATION_STEUERFALL_VALIDATOR_H_

#include <functional>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/daten_service.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

namespace plausa {

// Checks the content of one tax case of data kind 57 or 58 and reports every
// problem to `ergebnis`: the period code, the version attribute, Kz 09
// against the address fields, every Kennzahl, the mandatory Kennzahlen and
// the pairs, in this order. Never stops early. May add the adviser and client
// fields carried in Kz 09 to `fall`. Returns true when nothing was reported.
// All state of a run is its own, so runs on different cases may proceed on
// different threads.
bool validate(tavo::data::TaVoSteuerFallBase& fall, const Unterfallart& unterfallart,
              PruefErgebnis& ergebnis);

// Where a run obtains the host's data service; the run owns and deletes what
// it returns (null: no data service, every Kennzahl is then refused).
using DatenServiceQuelle = std::function<tavo::service::TaVoUfaVzDatenService*(
    const Unterfallart& unterfallart, const Veranlagungszeitraum& jahr)>;

// validate with the data service taken from `quelle` in place of the host's.
bool validateMit(tavo::data::TaVoSteuerFallBase& fall, const Unterfallart& unterfallart,
                 PruefErgebnis& ergebnis, const DatenServiceQuelle& quelle);

// The version attribute rule: six characters, the first four the year
// `jahr`; the last two "01", except in 2011, where kind 57 also admits "02"
// and kind 58 in the second half-year admits "02" (and demands it when the
// case has Kz 68, 78 or 79). A case without a version attribute fails.
bool pruefeVersion(const tavo::data::TaVoSteuerFallBase& fall, int jahr, int zeitraum,
                   bool mitKz687879);

}  // namespace plausa

#endif  // PLAUSA_VALIDATION_STEUERFALL_VALIDATOR_H_
