#ifndef PLAUSA_KENNZAHL_KENNZAHL_REGELN_DATA_H_
#define PLAUSA_KENNZAHL_KENNZAHL_REGELN_DATA_H_

#include "kennzahl/kennzahl_definition.h"
#include "kennzahl/kennzahl_meta_data.h"

namespace plausa {

// The rules of the Kennzahlen 0 to 99, one record per number in ascending
// order.
extern const KennzahlDefinition kennzahlDefinitionen[100];

// The Kennzahlen that must come in pairs, in the order they are checked, and
// how many of them the repository takes.
extern const PAAR kennzahlPaare[10];
extern const int kennzahlPaarAnzahl;

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_REGELN_DATA_H_
