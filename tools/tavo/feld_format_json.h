#ifndef TAVO_TOOLS_FELD_FORMAT_JSON_H_
#define TAVO_TOOLS_FELD_FORMAT_JSON_H_

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json_schreiber.h"
#include "tavo/feld_format.h"

namespace tavo {
namespace cli {

// One constructor argument of a field format, under its record name.
using FormatWert = std::variant<long, std::string, std::vector<std::string>>;
using FormatFelder = std::vector<std::pair<std::string, FormatWert>>;

// The constructor arguments of the format's class (the type letter aside).
FormatFelder getFormatFelder(const tavo::tavoplugin::iface::IFeldFormat& format);

// The format as a JSON object: class, type letter, then its arguments.
void schreibeFormat(JsonSchreiber& j, const tavo::tavoplugin::iface::IFeldFormat& format);

// A character of a format as text; the NUL character as the empty text.
inline std::string zeichen(char c) { return c == '\0' ? std::string() : std::string(1, c); }

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FELD_FORMAT_JSON_H_
