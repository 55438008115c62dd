#ifndef TAVO_TOOLS_FELDINFO_JSON_H_
#define TAVO_TOOLS_FELDINFO_JSON_H_

#include <list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tavo/feld_format.h"
#include "tavo/formular.h"
#include "tavo/kennzahl_meta_information.h"

namespace tavo {
namespace cli {

// The field information of the field-information service as JSON text, the
// one writer shared by `tavo field`/`tavo forms` and the C API. Plug-in texts
// are ISO 8859-15 and come out as UTF-8. Pure functions on any thread.

// One constructor argument of a field format, under its record name.
using FormatWert = std::variant<long, std::string, std::vector<std::string>>;
using FormatFelder = std::vector<std::pair<std::string, FormatWert>>;

// The constructor arguments of the format's class (the type letter aside).
FormatFelder getFormatFelder(const tavo::tavoplugin::iface::IFeldFormat& format);

// A format letter as text; the empty text for '\0'.
std::string zeichenText(char c);

// The object of `tavo field --format json`: {"found":false} when the service
// did not find the field, else its meta information and format.
std::string feldInfoJson(bool gefunden, const tavo::data::KennzahlMetaInformation& info);

// The list of `tavo forms --format json`.
std::string formulareJson(const std::list<tavo::common::Formular>& vordrucke);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FELDINFO_JSON_H_
