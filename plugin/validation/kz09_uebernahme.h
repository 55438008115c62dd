#ifndef PLAUSA_VALIDATION_KZ09_UEBERNAHME_H_
#define PLAUSA_VALIDATION_KZ09_UEBERNAHME_H_

#include <string>

#include "tavo/logger.h"
#include "tavo/steuerfall.h"

namespace plausa {

// Moves the adviser and client data that Kz 09 carries behind the
// manufacturer id ("id*name*designation*phone1*phone2*client", parts after
// the sixth ignored) into BERATER_NACHNAME, BERATER_BEZEICHNUNG,
// BERATER_TELEFON and MANDANT_NAME of `fall`. The adviser fields are written
// only when the case has none of them, MANDANT_NAME only when it is missing
// or empty. A value of fewer than six parts changes nothing. Reports nothing;
// writes its trace to `logger` at level 1 (null: no trace).
void uebernehmeKz09(const std::string& kz09, tavo::data::TaVoSteuerFallBase& fall,
                    tavo::tools::Logger* logger);

}  // namespace plausa

#endif  // PLAUSA_VALIDATION_KZ09_UEBERNAHME_H_
