#include "domain/kennzahl_nummer.h"

#include <climits>

#include "gemeinsam/text.h"

namespace plausa {

int kennzahlNummer(const std::string& text) {
  if (text.empty() || !util::isDigit(text[0])) return util::toInt(text);
  // The digits up to the first other byte; beyond the int range the limit.
  long long betrag = 0;
  for (char c : text) {
    if (!util::isDigit(c)) break;
    betrag = betrag * 10 + (c - '0');
    if (betrag > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(betrag);
}

}  // namespace plausa
