/*
 * Writes one computation as a single JSON value, an object or null, so the caller must have
 * written the key before it.
 */
#include "nachrechnung_ausgabe.h"

namespace tavo {
namespace cli {

using tavo::nachrechnung::Nachrechnung;

void schreibeErgebnisJson(JsonSchreiber& j, const Nachrechnung& n) {
  if (!n.anwendbar) {
    j.null();
    return;
  }
  j.beginObjekt();
  j.schluessel("computed").wert(static_cast<long long>(n.berechnetCent));
  j.schluessel("entered");
  // A missing amount becomes null instead of dropping its key, so the object has the same five
  // keys each time.
  if (n.eingetragenCent) {
    j.wert(static_cast<long long>(*n.eingetragenCent));
  } else {
    j.null();
  }
  j.schluessel("difference");
  if (n.differenzCent) {
    j.wert(static_cast<long long>(*n.differenzCent));
  } else {
    j.null();
  }
  j.schluessel("tolerance").wert(static_cast<long long>(n.toleranzCent));
  j.schluessel("complete").wahrheit(n.vollstaendig);
  j.endeObjekt();
}

}  // namespace cli
}  // namespace tavo
