#ifndef TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_
#define TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_

#include "tavo/nachrechnung.h"
#include "tavo/sitzung/json_schreiber.h"

namespace tavo {
namespace cli {

using tavo::sitzung::JsonSchreiber;

// How `validate --arithmetic` writes the host's computation of a case (its
// findings go through the case line's list, fall_ausgabe.h).

// The value of the case line's "arithmetic" member: Kz 83 computed, as
// entered, their difference and the tolerance in cents, whether every line
// entered the sum; null when the case is no advance return of a year the
// computation knows.
void schreibeErgebnisJson(JsonSchreiber& j, const tavo::nachrechnung::Nachrechnung& n);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_
