#ifndef TAVO_TOOLS_SERVE_FALL_JSON_H_
#define TAVO_TOOLS_SERVE_FALL_JSON_H_

#include <string>

#include "tavo/steuerfall.h"

namespace tavo {
namespace serve {

// The page sends a case as a JSON object:
//   {"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",
//    "svz":false,"fields":[{"name":"83","value":"190.00","index":0,"nr1":1,"nr2":1}]}
// the members of a `validate --show-fields` line that make up the case.
// `version`, `svz` and a field's `index`, `nr1`, `nr2` may be left out. Texts
// are UTF-8.
//
// It is turned into the text of a case file, so that the case reader checks
// it with the very rules it applies to files (attributes, field keys, sizes)
// and the same text serves as the saved case file.

// A JSON text nested deeper than this is refused before it is parsed.
constexpr int kMaxJsonTiefe = 32;

// The case file (UTF-8, one Steuerfall in a Steuerfaelle root) of the JSON
// case `json`; false with a message for the person when `json` is not valid
// JSON or not a case of the form above.
bool formatiereFallDatei(const std::string& json, std::string* xml, std::string* fehler);

// The JSON object of a case as above, its texts in UTF-8, fields in
// iteration order.
std::string formatiereFallObjekt(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall);

// True when `json` nests no deeper than kMaxJsonTiefe (strings are skipped).
bool istFlachGenug(const std::string& json);

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_FALL_JSON_H_
