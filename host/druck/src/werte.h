#ifndef TAVO_DRUCK_SRC_WERTE_H_
#define TAVO_DRUCK_SRC_WERTE_H_

// A case's values as a form shows them: amounts in cents computed in the
// template's order, fields joined from their sources, dates in the form's
// pattern.

#include <optional>
#include <string>
#include <vector>

#include "tavo/druck/druck.h"
#include "vorbereitung.h"

namespace tavo {
namespace druck {

// An amount in cents; none when the case gives no value.
using Cent = std::optional<long long>;

// The amounts of a case, by amount index; `roh` receives the text of an
// amount that is no number, which is printed as the case holds it.
std::vector<Cent> rechne(const Formular& formular, const Werte& werte,
                         std::vector<std::string>* roh);

// What the amount step `s` shows of `wert`: without its sign where the step
// says so, nothing for a zero where the template prints no zeros.
Cent gezeigterBetrag(const Formular& formular, const Schritt& s, Cent wert);

// The text of a field step (its Kennzahl, its source, or its parts joined).
std::string feldWert(const Schritt& s, const Werte& werte);

// `wert` (eight digits in the style's input order) in its output pattern;
// anything else as it is.
std::string datum(const Stil& st, const std::string& wert);

// `zahl` with `trenner` between groups of three digits.
std::string gruppiere(long long zahl, const std::string& trenner);

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_SRC_WERTE_H_
