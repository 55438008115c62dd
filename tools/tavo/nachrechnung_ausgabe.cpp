/*
 * Writes the findings and the outcome of a recomputation, either into a JsonSchreiber the caller
 * already has open or as lines of text. A finding names only its field, so its line number, and in
 * the text its value too, are looked up in the FallEintrag under the fixed key 0, 1, 1. The entry
 * must therefore belong to the same case as the Nachrechnung.
 */
#include "nachrechnung_ausgabe.h"

#include "ausgabe.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::rechnung::Befund;
using tavo::rechnung::Nachrechnung;

void schreibeBefundeJson(JsonSchreiber& j, const Nachrechnung& n,
                         const tavo::host::FallEintrag& eintrag) {
  for (const Befund& b : n.befunde) {
    j.beginObjekt();
    j.schluessel("key").wert(b.schluessel);
    j.schluessel("source").wert(Befund::kQuelle);
    j.schluessel("field").wert(b.feld);
    j.schluessel("index").wert(0);
    j.schluessel("nr1").wert(1);
    j.schluessel("nr2").wert(1);
    j.schluessel("line").wert(eintrag.zeileVonFeld(0, b.feld, 1, 1));
    j.schluessel("message").wert(tavo::host::latin9ToUtf8(b.meldung));
    j.endeObjekt();
  }
}

void schreibeErgebnisJson(JsonSchreiber& j, const Nachrechnung& n) {
  if (!n.anwendbar) {
    j.null();
    return;
  }
  j.beginObjekt();
  j.schluessel("computed").wert(static_cast<long long>(n.berechnetCent));
  // The entered amount and the difference can be absent; their keys are written all the same, with
  // null, so that a missing amount stays distinct from 0.
  j.schluessel("entered");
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

std::string formatiereBefundeText(const Nachrechnung& n, const std::string& dateiText,
                                  const tavo::host::FallEintrag& eintrag) {
  std::string text;
  for (const Befund& b : n.befunde) {
    text += "  " + dateiText + ":" + std::to_string(eintrag.zeileVonFeld(0, b.feld, 1, 1)) + ": " +
            b.schluessel + " (" + Befund::kQuelle + "), field " + b.feld;
    bool gefunden = false;
    const std::string& wert = eintrag.fall->getFeldWert(gefunden, 0, b.feld, 1, 1);
    // A field that the case lacks gets no value part, so the message follows its name directly.
    if (gefunden) text += " = \"" + fuerAnzeige(wert) + "\"";
    text += ": " + fuerAnzeige(b.meldung) + "\n";
  }
  return text;
}

}  // namespace cli
}  // namespace tavo
