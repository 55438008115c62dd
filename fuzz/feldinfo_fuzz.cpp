// Fuzzes the field-information service with arbitrary data kinds, periods and
// field keys. Only the documented std::logic_error of an unsupported year may
// leave the operations that look the year up; the others answer false or an
// empty list. Output arguments stay untouched when nothing is found, and the
// operations agree with each other.
//
// Input: data kind (2 bytes), flags (bit 0: the period is a period string read
// with "YYYYZZ", else a year read with "YYYY"), year (2 bytes), index, nr1,
// nr2; then the period string up to a line feed (used with bit 0); the rest
// is the field name.

#include <cstddef>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>

#include "feldinfo/feld_info_service_erweiterung_impl.h"
#include "fuzz_eingabe.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/feld_schluessel.h"
#include "tavo/formular.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/unterfallart.h"

namespace {

using plausa::fuzz::FuzzEingabe;

bool unberuehrt(const tavo::data::KennzahlMetaInformation& info) {
  return info.getFeldName() == "unberuehrt" && info.getKennzahl().empty() &&
         info.getMaxLaenge() == -7 && !info.getFormat();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  const plausa::feldinfo::FeldInfoServiceErweiterungImpl& dienst =
      plausa::feldinfo::getFeldInfoService();
  FuzzEingabe eingabe(daten, laenge);
  const Unterfallart ufa(static_cast<int>(eingabe.mittel()));
  const bool ausPeriode = (eingabe.byte() & 1) != 0;
  const int jahr = eingabe.mittel();
  const int index = eingabe.klein();
  const int nr1 = eingabe.klein();
  const int nr2 = eingabe.klein();
  const std::string periode = eingabe.zeile();
  const std::string name = eingabe.rest();
  const Veranlagungszeitraum vz =
      ausPeriode ? Veranlagungszeitraum(periode, "YYYYZZ") : Veranlagungszeitraum(jahr, "YYYY");
  // The service reads the year only, also of a period whose parse failed half-way.
  const bool jahrBekannt = vz.getJahr() >= 2008 && vz.getJahr() <= 2013;

  // 1: meta information.
  tavo::data::KennzahlMetaInformation info;
  info.setFeldName("unberuehrt");
  info.setMaxLaenge(-7);
  try {
    const bool gefunden =
        dienst.getKennzahlMetaInformation(ufa, vz, FeldSchluessel(index, name, nr1, nr2), info);
    PLAUSA_FUZZ_PRUEFE(!gefunden || jahrBekannt);
    PLAUSA_FUZZ_PRUEFE(gefunden != unberuehrt(info));
    if (gefunden) PLAUSA_FUZZ_PRUEFE(info.getKennzahl().size() != 1);
  } catch (const std::logic_error&) {
    PLAUSA_FUZZ_PRUEFE(!jahrBekannt);
    PLAUSA_FUZZ_PRUEFE(unberuehrt(info));
  }

  // 2: selection lists replace what the list held.
  std::list<tavo::data::AuswahllistenInformation> listen(2);
  try {
    const bool gefunden = dienst.getAuswahllisten(ufa, vz, name, listen);
    PLAUSA_FUZZ_PRUEFE(gefunden == !listen.empty());
  } catch (const std::logic_error&) {
    PLAUSA_FUZZ_PRUEFE(!jahrBekannt);
  }

  // 3 to 6 never throw; 3 and 5 agree; 4 is sorted.
  const bool hat = dienst.hatVordruck(ufa, vz, name);
  tavo::common::Formular vordruck(Veranlagungszeitraum(1999, "YYYY"), Unterfallart(1), "unberuehrt",
                                  4711, 3, 4);
  const bool gefunden = dienst.findeVordruck(ufa, vz, name, vordruck);
  PLAUSA_FUZZ_PRUEFE(hat == gefunden);
  PLAUSA_FUZZ_PRUEFE(gefunden != (vordruck.getVordruckName() == "unberuehrt"));
  if (gefunden) PLAUSA_FUZZ_PRUEFE(vordruck.getUnterfallart().getCode() == ufa.getCode());
  if (hat) PLAUSA_FUZZ_PRUEFE(jahrBekannt);
  const std::list<tavo::common::Formular> vordrucke = dienst.getVordrucke(ufa, vz);
  for (auto a = vordrucke.begin(), b = a; a != vordrucke.end() && ++b != vordrucke.end(); ++a) {
    PLAUSA_FUZZ_PRUEFE(!(*b < *a));
  }
  if (!jahrBekannt) PLAUSA_FUZZ_PRUEFE(vordrucke.empty());
  (void)dienst.getBezeichnung(ufa, vz);
  return 0;
}
