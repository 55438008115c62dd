// Fuzzes the host's arithmetic checks with arbitrary fields and values, with
// and without plug-in findings. Checks what the callers rely on: the total is
// the sum of the lines, the difference is entered minus computed, every
// finding names a Kennzahl with one of the five keys, and nothing is
// computed for a case the table does not cover.
//
// Input: year offset from 2006, period code, data kind selector, flags (bit 0:
// hand each field's name in as a plug-in finding when bit 1 of its own byte
// is set); then per field a flag byte, the name up to a line feed and the
// value up to a line feed.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "fuzz_eingabe.h"
#include "tavo/nachrechnung.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace {

using plausa::fuzz::FuzzEingabe;
namespace r = tavo::nachrechnung;

std::string zweistellig(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  FuzzEingabe eingabe(daten, laenge);
  const int jahr = 2006 + eingabe.byte() % 10;
  const int code = eingabe.byte() % 50;
  const int unterfallart = eingabe.byte() % 2 == 0 ? 58 : 57;
  const bool mitBefunden = (eingabe.byte() & 1) != 0;

  tavo::data::anmst::TaVoAnmeldeSteuerFall fall(
      Unterfallart(unterfallart),
      Veranlagungszeitraum(std::to_string(jahr) + zweistellig(code), "YYYYZZ"), 2801, "", false);
  std::vector<PruefErgebnis::Fehler> befunde;
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t schalter = eingabe.byte();
    const std::string name = eingabe.zeile();
    const std::string wert = eingabe.zeile();
    if (name.empty() && wert.empty()) break;
    fall.fuegeFeldHinzu(FeldSchluessel(0, name, 1, 1), wert);
    if ((schalter & 2) != 0) {
      befunde.push_back({PruefErgebnis::Fehler::Form::kListe,
                         (schalter & 4) != 0 ? "Kennzahl_Paar_unvollstaendig" : "Kennzahl_X", 1,
                         "1", name, 0, 1, 1, "x"});
    }
  }

  const r::Nachrechnung n = r::rechne(fall, mitBefunden ? &befunde : nullptr);
  if (!n.anwendbar) {
    PLAUSA_FUZZ_PRUEFE(n.posten.empty() && n.befunde.empty() && n.berechnetCent == 0);
    return 0;
  }
  std::int64_t summe = 0;
  for (const r::Posten& p : n.posten) {
    PLAUSA_FUZZ_PRUEFE(p.zeile != nullptr);
    if (p.status != r::Status::kGenutzt) PLAUSA_FUZZ_PRUEFE(p.beitragCent == 0);
    summe += p.beitragCent;
  }
  PLAUSA_FUZZ_PRUEFE(summe == n.berechnetCent);
  if (n.differenzCent) {
    PLAUSA_FUZZ_PRUEFE(n.vollstaendig && n.eingetragenCent);
    PLAUSA_FUZZ_PRUEFE(*n.differenzCent == *n.eingetragenCent - n.berechnetCent);
  }
  const std::set<std::string> schluessel = {
      r::kSchluesselKz83Abweichung, r::kSchluesselSteuerZuHoch, r::kSchluesselSteuerVorzeichen,
      r::kSchluesselSteuerFehlt, r::kSchluesselWertAusgelassen};
  for (const r::Befund& b : n.befunde) {
    PLAUSA_FUZZ_PRUEFE(schluessel.count(b.schluessel) == 1);
    PLAUSA_FUZZ_PRUEFE(b.feld.size() == 2 && fall.hatFeld(0, b.feld, 1, 1));
    PLAUSA_FUZZ_PRUEFE(!b.meldung.empty());
  }
  return 0;
}
