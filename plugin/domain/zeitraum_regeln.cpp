#include "domain/zeitraum_regeln.h"

namespace plausa {
namespace zeitraumregel {

int monatVon(int code) {
  if (code >= 0 && code <= 12) return code;
  switch (code) {
    case 41:
      return 3;
    case 42:
      return 6;
    case 43:
      return 9;
    case 44:
      return 12;
    default:
      return -1;
  }
}

bool imZweitenHalbjahr(int code) { return (code >= 7 && code <= 12) || code == 43 || code == 44; }

bool istKennzahlAbJuli2011(const std::string& kennzahl) {
  for (const char* k : kKennzahlenAbJuli2011) {
    if (kennzahl == k) return true;
  }
  return false;
}

bool vorJuli2011(int jahr, int monat) { return jahr == 2011 && monat >= 1 && monat <= 6; }

}  // namespace zeitraumregel
}  // namespace plausa
