#ifndef PLAUSA_VALIDATION_ZEICHENSATZ_PRUEFUNG_H_
#define PLAUSA_VALIDATION_ZEICHENSATZ_PRUEFUNG_H_

#include <string>

#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace plausa {

// The bytes a field value may hold: 0x20 to 0x7E and 0xA1 to 0xFF, the
// printable ISO 8859-15 characters without the no-break space (190 bytes).
const std::string& erlaubteZeichen();

// Hands `fall` to `ergebnis`, then reports every field whose value holds a
// byte outside erlaubteZeichen(), once per field, under the message key
// "formalePruefung". Returns true when at least one field was reported.
// Both arguments are borrowed for the call only.
bool pruefeZeichensatz(const tavo::data::TaVoSteuerFallBase& fall, PruefErgebnis& ergebnis);

}  // namespace plausa

#endif  // PLAUSA_VALIDATION_ZEICHENSATZ_PRUEFUNG_H_
