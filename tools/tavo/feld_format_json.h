#ifndef TAVO_TOOLS_FELD_FORMAT_JSON_H_
#define TAVO_TOOLS_FELD_FORMAT_JSON_H_

#include <string>

#include "mitglieder.h"
#include "tavo/feld_format.h"

namespace tavo {
namespace cli {

// A character of a format as text; the NUL character as the empty text.
std::string zeichen(char c);

// The format's class and type letter, then its constructor arguments under
// their record names; `tavo field` and the form page write it.
Mitglieder getFormatMitglieder(const tavo::tavoplugin::iface::IFeldFormat& format);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FELD_FORMAT_JSON_H_
