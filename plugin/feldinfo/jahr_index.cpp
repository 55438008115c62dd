#include "feldinfo/jahr_index.h"

#include <stdexcept>

namespace plausa {

int jahrIndex(const std::string& jahr) {
  static const char* const kJahre[] = {"2008", "2009", "2010", "2011", "2012", "2013"};
  for (int i = 0; i < static_cast<int>(sizeof(kJahre) / sizeof(kJahre[0])); ++i) {
    if (jahr == kJahre[i]) return i;
  }
  meldeNichtUnterstuetztesJahr(jahr);
}

void meldeNichtUnterstuetztesJahr(const std::string& jahr) {
  throw std::logic_error("Jahr: " + jahr +
                         " wird nicht unterst\xFC"
                         "tzt!");
}

}  // namespace plausa
