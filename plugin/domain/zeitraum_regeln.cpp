#include "domain/zeitraum_regeln.h"

namespace plausa {
namespace zeitraumregel {

int monatVon(int code) {
  if (code >= 0 && code <= 12) return code;
  switch (code) {
    case 41: return 3;
    case 42: return 6;
    case 43: return 9;
    case 44: return 12;
    default: return -1;
  }
}

bool imZweitenHalbjahr(int code) { return (code >= 7 && code <= 12) || code == 43 || code == 44; }

namespace {

constexpr bool alleZweistellig() {
  for (const char* k : kKennzahlenAbJuli2011) {
    if (k[0] == '\0' || k[1] == '\0' || k[2] != '\0') return false;
  }
  return true;
}
static_assert(alleZweistellig(), "the comparison below reads two characters");

}  // namespace

// Asked for every Kennzahl of every case: two characters compared, no call.
bool istKennzahlAbJuli2011(const std::string& kennzahl) {
  if (kennzahl.size() != 2) return false;
  // Reading k[0] and k[1] without a length test relies on the static_assert above.
  for (const char* k : kKennzahlenAbJuli2011) {
    if (kennzahl[0] == k[0] && kennzahl[1] == k[1]) return true;
  }
  return false;
}

bool vorJuli2011(int jahr, int monat) { return jahr == 2011 && monat >= 1 && monat <= 6; }

}  // namespace zeitraumregel
}  // namespace plausa
