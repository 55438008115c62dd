#ifndef TAVO_TOOLS_JAHRES_FELDER_H_
#define TAVO_TOOLS_JAHRES_FELDER_H_

// tavo field and tavo forms for the years the host's own rules check (2014 to
// 2026): answered from the host's year table, since the plug-in's
// field-information service knows only its own years.

#include <string>

namespace tavo {
namespace cli {

// Kennzahl `name` (ISO 8859-15) of the kind's form in `jahr`: each of its
// rows of the year with months, line, text, kind of value, role in Kz 83,
// certainty and source. The exit status: 1 when the form has no such
// Kennzahl.
int zeigeJahresFeld(int unterfallart, int jahr, const std::string& name, bool json);

// The kind's form of `jahr`: its name, the number of its Kennzahlen and
// whether rows of it are inferred.
int zeigeJahresFormulare(int unterfallart, int jahr, bool json);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_JAHRES_FELDER_H_
