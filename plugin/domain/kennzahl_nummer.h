#ifndef PLAUSA_DOMAIN_KENNZAHL_NUMMER_H_
#define PLAUSA_DOMAIN_KENNZAHL_NUMMER_H_

#include <string>

namespace plausa {

// The number of a Kennzahl named by `text`, read as util::toInt reads it. A
// text that begins with a digit, as every Kennzahl name does, is read here
// without the look for blanks and a sign, since the checks read the number
// of every field.
int kennzahlNummer(const std::string& text);

}  // namespace plausa

#endif  // PLAUSA_DOMAIN_KENNZAHL_NUMMER_H_
