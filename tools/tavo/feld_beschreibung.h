#ifndef TAVO_TOOLS_FELD_BESCHREIBUNG_H_
#define TAVO_TOOLS_FELD_BESCHREIBUNG_H_

// A field's format in words for `tavo field`, so that a person reads what to
// enter rather than the format class and its constructor arguments. Pure;
// any thread.

#include <string>

#include "tavo/feld_format.h"

namespace tavo {
namespace cli {

// "amount in whole euros, up to 13 digits, may be negative", "text of up to
// 95 characters", "check box: \"1\" when ticked", ... in UTF-8. Numbers of a
// Kennzahl (`istKennzahl`) are amounts, as the form shows them; other numbers
// are plain numbers. Null `format`: "no format".
std::string beschreibeFormat(const tavo::tavoplugin::iface::IFeldFormat* format, bool istKennzahl);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FELD_BESCHREIBUNG_H_
