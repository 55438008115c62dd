#include "validation/zeichensatz_pruefung.h"

namespace plausa {

namespace {

std::string baueErlaubteZeichen() {
  std::string zeichen;
  zeichen.reserve(190);
  for (int c = 0x20; c <= 0x7E; ++c) zeichen.push_back(static_cast<char>(c));
  for (int c = 0xA1; c <= 0xFF; ++c) zeichen.push_back(static_cast<char>(c));
  return zeichen;
}

}  // namespace

const std::string& erlaubteZeichen() {
  static const std::string zeichen = baueErlaubteZeichen();
  return zeichen;
}

bool pruefeZeichensatz(const tavo::data::TaVoSteuerFallBase& fall, PruefErgebnis& ergebnis) {
  ergebnis.setSteuerFall(fall);
  const std::string& erlaubt = erlaubteZeichen();
  const MeldungsSchluessel schluessel("formalePruefung");
  const FehlerNummer nummer(0, "ZeichenNichtImZeichensatz");

  bool gemeldet = false;
  for (tavo::data::FeldIterator* it = fall.getFeldIterator(); it != nullptr && it->istGueltig();
       it->weiter()) {
    const std::string wert = it->getWert();
    const std::string name = it->getName();
    const int index = it->getIndex();
    const int nr1 = it->getNr1();
    const int nr2 = it->getNr2();
    if (wert.find_first_not_of(erlaubt) == std::string::npos) continue;
    ergebnis.addFehler(schluessel, nummer, index, name, nr1, nr2,
                       "Das Feld '$" + name +
                           "$' enth\xE4"
                           "lt ein oder mehrere ung\xFC"
                           "ltige Zeichen.");
    gemeldet = true;
  }
  return gemeldet;
}

}  // namespace plausa
