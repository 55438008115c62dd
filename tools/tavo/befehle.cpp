#include "befehle.h"

namespace tavo {
namespace cli {

bool leseFormat(const Aufruf& aufruf, bool* json, std::string* fehler) {
  const std::string format = aufruf.wert("--format", "text");
  if (format != "text" && format != "json") {
    *fehler = "--format is text or json, not '" + format + "'";
    return false;
  }
  *json = format == "json";
  return true;
}

bool leseArtUndJahr(const Aufruf& aufruf, int* unterfallart, int* jahr, std::string* fehler) {
  long ufa = 0;
  long j = 0;
  if (aufruf.positionen.size() < 2 || !leseGanzzahl(aufruf.positionen[0], 0, 999999999, &ufa)) {
    *fehler = "UNTERFALLART must be a data kind number such as 58, not '" +
              (aufruf.positionen.empty() ? std::string() : aufruf.positionen[0]) + "'";
    return false;
  }
  if (aufruf.positionen[1].size() != 4 || !leseGanzzahl(aufruf.positionen[1], 0, 9999, &j)) {
    *fehler = "YEAR must be four digits, not '" + aufruf.positionen[1] + "'";
    return false;
  }
  *unterfallart = static_cast<int>(ufa);
  *jahr = static_cast<int>(j);
  return true;
}

}  // namespace cli
}  // namespace tavo
