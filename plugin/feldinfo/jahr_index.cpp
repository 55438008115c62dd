/*
 * Maps a tax year, given as text or number, to its position in a fixed list and throws for a year
 * outside it.
 */
#include "feldinfo/jahr_index.h"

#include <stdexcept>

#include "gemeinsam/text.h"

namespace plausa {

namespace {

// The supported years, as text and as number, in table order.
struct Jahr {
  const char* text;
  int zahl;
};
// Positions are used as indexes elsewhere: 2010 gives 2. Both spellings of a year must agree.
const Jahr kJahre[] = {{"2008", 2008}, {"2009", 2009}, {"2010", 2010},
                       {"2011", 2011}, {"2012", 2012}, {"2013", 2013}};
constexpr int kJahreAnzahl = static_cast<int>(sizeof(kJahre) / sizeof(kJahre[0]));

}  // namespace

int jahrIndex(const std::string& jahr) {
  for (int i = 0; i < kJahreAnzahl; ++i) {
    if (jahr == kJahre[i].text) return i;
  }
  // Does not return, so no value is needed after it.
  meldeNichtUnterstuetztesJahr(jahr);
}

int jahrIndex(int jahr) {
  for (int i = 0; i < kJahreAnzahl; ++i) {
    if (jahr == kJahre[i].zahl) return i;
  }
  meldeNichtUnterstuetztesJahr(util::toString(jahr));
}

void meldeNichtUnterstuetztesJahr(const std::string& jahr) {
  // \xFC is the single byte for ü in ISO 8859-15.
  throw std::logic_error("Jahr: " + jahr +
                         " wird nicht unterst\xFC"
                         "tzt!");
}

}  // namespace plausa
