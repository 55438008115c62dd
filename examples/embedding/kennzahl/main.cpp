// Checks a few Kennzahl values of an advance return for March 2011 with
// plausa::KennzahlPlan, the rule engine that libplausa.so exports, and prints
// what the plan finds. Exits with 1 when a result differs from the expected.
#include <cstddef>
#include <iostream>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "kennzahl/kennzahl_plan.h"
#include "tavo/feld_format.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

namespace {

// The meta information the host would hand over for a Kennzahl: a number
// format with the given type letter and at most 13 characters.
tavo::data::KennzahlMetaInformation zahlFeld(char typ) {
  tavo::data::KennzahlMetaInformation info;
  info.setFormat(
      tavo::tavobasis::FeldFormatZahl(13, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', typ));
  info.setMaxLaenge(13);
  return info;
}

}  // namespace

int main() {
  // Tax year 2011, period code 3 (March), tax-office prefix 28.
  plausa::KennzahlPlan plan(2011, 3, 28);
  const tavo::data::anmst::TaVoAnmeldeSteuerFall fall(
      Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ"), 2801, "201101", false);

  const struct {
    const char* kennzahl;
    const char* wert;
    char typ;
    plausa::KennzahlPlan::KennzahlError erwartet;
  } kFaelle[] = {
      // A whole-euro amount may be negative.
      {"35", "-5", 'N', plausa::KennzahlPlan::KZ_OK},
      // A format letter without minus sign refuses it.
      {"35", "-5", 'U', plausa::KennzahlPlan::KZ_NEGATIV},
      // A plus sign is not allowed.
      {"35", "+5", 'N', plausa::KennzahlPlan::KZ_POSITIVES_VORZEICHEN},
  };

  int abweichungen = 0;
  for (const auto& f : kFaelle) {
    tavo::data::KennzahlMetaInformation info = zahlFeld(f.typ);
    PruefErgebnis ergebnis;
    const plausa::KennzahlPlan::KennzahlError fehler =
        plan.checkKennzahl(f.kennzahl, f.wert, info, ergebnis, fall);
    std::cout << "Kennzahl " << f.kennzahl << " value \"" << f.wert << "\" format letter " << f.typ
              << ": " << static_cast<int>(fehler);
    if (fehler == plausa::KennzahlPlan::KZ_OK) {
      std::cout << " (admissible)";
    }
    for (const PruefErgebnis::Fehler& befund : ergebnis.getFehler()) {
      // The message text is ISO 8859-15; these messages are plain ASCII.
      std::cout << " " << befund.schluessel << " " << befund.nummerText << " \"" << befund.text
                << "\"";
    }
    // A refusal comes with exactly one finding, an admissible value with none.
    const std::size_t befunde = fehler == plausa::KennzahlPlan::KZ_OK ? 0 : 1;
    if (fehler != f.erwartet || ergebnis.getFehler().size() != befunde) {
      std::cout << "  <- expected " << static_cast<int>(f.erwartet) << " with " << befunde
                << " finding(s)";
      ++abweichungen;
    }
    std::cout << "\n";
  }
  return abweichungen == 0 ? 0 : 1;
}
