#include "domain/kennzahl_nummer.h"

#include <climits>

#include "util/text.h"

namespace plausa {

namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int kennzahlNummer(const std::string& text) {
  if (text.empty() || !istZiffer(text[0])) return util::toInt(text);
  // The digits up to the first other byte; beyond the int range the limit.
  long long betrag = 0;
  for (char c : text) {
    if (!istZiffer(c)) break;
    betrag = betrag * 10 + (c - '0');
    if (betrag > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(betrag);
}

}  // namespace plausa
