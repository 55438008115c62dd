#ifndef TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_
#define TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_

#include <string>

#include "json_schreiber.h"
#include "tavo/fall_leser.h"
#include "tavo/rechnung/nachrechnung.h"

namespace tavo {
namespace cli {

// How `validate --arithmetic` writes the host's own checks beside the
// plug-in's findings. Pure functions; texts come out as UTF-8.

// Each host finding as a member of the case's "findings" list:
// {"key":..,"source":"host","field":..,"index":0,"nr1":1,"nr2":1,"line":..,
// "message":..}; the line is its field's in the file `eintrag` was read from.
void schreibeBefundeJson(JsonSchreiber& j, const tavo::rechnung::Nachrechnung& n,
                         const tavo::host::FallEintrag& eintrag);

// The value of the case line's "arithmetic" member: Kz 83 computed, as
// entered, their difference and the tolerance in cents, whether every line
// entered the sum; null when the case is no advance return of a year the
// computation knows.
void schreibeErgebnisJson(JsonSchreiber& j, const tavo::rechnung::Nachrechnung& n);

// One text line per host finding, as the plug-in's are written
// ("  FILE:LINE: KEY (host), field F = \"value\": message"). `dateiText` is
// the file's name as shown; `eintrag.fall` is set.
std::string formatiereBefundeText(const tavo::rechnung::Nachrechnung& n,
                                  const std::string& dateiText,
                                  const tavo::host::FallEintrag& eintrag);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_NACHRECHNUNG_AUSGABE_H_
