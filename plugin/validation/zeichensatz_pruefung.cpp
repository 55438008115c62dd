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

// erlaubteZeichen() as a table by byte value, so that a value is checked in
// one pass instead of one search of the set per byte.
struct ErlaubtTabelle {
  ErlaubtTabelle() {
    for (char c : erlaubteZeichen()) erlaubt[static_cast<unsigned char>(c)] = true;
  }
  bool erlaubt[256] = {};
};

// Whether every byte of `wert` is in the permitted set.
bool nurErlaubteZeichen(const std::string& wert) {
  static const ErlaubtTabelle tabelle;
  for (char c : wert) {
    if (!tabelle.erlaubt[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

}  // namespace

const std::string& erlaubteZeichen() {
  static const std::string zeichen = baueErlaubteZeichen();
  return zeichen;
}

bool pruefeZeichensatz(const tavo::data::TaVoSteuerFallBase& fall, PruefErgebnis& ergebnis) {
  ergebnis.setSteuerFall(fall);
  // Made once: most cases report nothing, and the number's text is long.
  static const MeldungsSchluessel schluessel("formalePruefung");
  static const FehlerNummer nummer(0, "ZeichenNichtImZeichensatz");

  bool gemeldet = false;
  for (tavo::data::FeldIterator* it = fall.getFeldIterator(); it != nullptr && it->istGueltig();
       it->weiter()) {
    if (nurErlaubteZeichen(it->getWert())) continue;
    // The field's name and position only for a finding.
    const std::string name = it->getName();
    ergebnis.addFehler(schluessel, nummer, it->getIndex(), name, it->getNr1(), it->getNr2(),
                       "Das Feld '$" + name +
                           "$' enth\xE4"
                           "lt ein oder mehrere ung\xFC"
                           "ltige Zeichen.");
    gemeldet = true;
  }
  return gemeldet;
}

}  // namespace plausa
