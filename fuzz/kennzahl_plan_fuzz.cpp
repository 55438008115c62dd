// Fuzzes KennzahlPlan::checkKennzahl with arbitrary Kennzahl texts, values,
// format letters, maximum lengths, years, period codes and federal states.
// Checks the promise the validator relies on: 0 and no finding, or exactly one
// finding for this Kennzahl under the returned code.
//
// Input: year (2 bytes), period code, state prefix, data kind selector,
// flags (bit 0 SVZ, bit 1 no format at all, bit 2 string format instead of
// number format), format letter, maximum length (2 bytes); then the Kennzahl
// text up to a line feed; the rest is the value.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_eingabe.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "kennzahl/kennzahl_plan.h"
#include "tavo/feld_format.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

namespace {

using plausa::KennzahlPlan;
using plausa::fuzz::FuzzEingabe;

const std::set<int>& gueltigeCodes() {
  static const std::set<int> codes = {0,   100, 102, 160, 198, 199, 201,
                                      202, 207, 208, 209, 210, 211, 212};
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  FuzzEingabe eingabe(daten, laenge);
  const int jahr = eingabe.mittel();
  const int zeitraum = eingabe.klein();
  const int land = eingabe.byte();
  const std::uint8_t art = eingabe.byte();
  const int unterfallart = art % 3 == 0 ? 57 : art % 3 == 1 ? 58 : art;
  const std::uint8_t schalter = eingabe.byte();
  const char buchstabe = static_cast<char>(eingabe.byte());
  const int maxLaenge = eingabe.mittel();
  const std::string kennzahl = eingabe.zeile();
  const std::string wert = eingabe.rest();

  tavo::data::KennzahlMetaInformation info;
  info.setMaxLaenge(maxLaenge);
  if ((schalter & 2) == 0) {
    if ((schalter & 4) != 0) {
      info.setFormat(tavo::tavobasis::FeldFormatString(maxLaenge, "", buchstabe));
    } else {
      info.setFormat(tavo::tavobasis::FeldFormatZahl(maxLaenge, "NurMinusVorzeichen", 0, -1, -1,
                                                     'Y', 'N', buchstabe));
    }
  }
  const tavo::data::anmst::TaVoAnmeldeSteuerFall fall(Unterfallart(unterfallart),
                                                      Veranlagungszeitraum(jahr, "YYYY"), 2801, "",
                                                      (schalter & 1) != 0);

  KennzahlPlan plan(jahr, zeitraum, land);
  PruefErgebnis ergebnis;
  const int code = plan.checkKennzahl(kennzahl, wert, info, ergebnis, fall);

  PLAUSA_FUZZ_PRUEFE(gueltigeCodes().count(code) == 1);
  if (code == KennzahlPlan::KZ_OK) {
    PLAUSA_FUZZ_PRUEFE(!ergebnis.hatFehler());
    return 0;
  }
  PLAUSA_FUZZ_PRUEFE(ergebnis.getFehler().size() == 1);
  const PruefErgebnis::Fehler& f = ergebnis.getFehler().front();
  PLAUSA_FUZZ_PRUEFE(f.form == PruefErgebnis::Fehler::Form::kListe);
  PLAUSA_FUZZ_PRUEFE(f.nummer == (code == KennzahlPlan::KZ_UNGUELTIG ? 60 : code));
  PLAUSA_FUZZ_PRUEFE(f.nummerText == std::to_string(f.nummer));
  PLAUSA_FUZZ_PRUEFE(f.feld == kennzahl);
  PLAUSA_FUZZ_PRUEFE(f.index == 0 && f.nr1 == 1 && f.nr2 == 1);
  PLAUSA_FUZZ_PRUEFE(!f.schluessel.empty() && !f.text.empty());

  // A copy of the plan answers the same.
  KennzahlPlan kopie(plan);
  PruefErgebnis zweites;
  PLAUSA_FUZZ_PRUEFE(kopie.checkKennzahl(kennzahl, wert, info, zweites, fall) == code);
  return 0;
}
