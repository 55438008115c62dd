/*
 * Builds extension objects that carry sub-case kinds with their periods and name their own sort
 * through a fixed string from getArt(). Two of them receive their periods whole at construction;
 * two others start empty and grow by one entry per call of their add methods. Flags are set
 * through the common base, and clone() copies an object in its concrete type while handing it out
 * as a base pointer.
 */
#include "tavo/erweiterung.h"

namespace tavo {
namespace tavoplugin {

TaVoErweiterung::~TaVoErweiterung() = default;

// The flag's enum number is the key, so setting a flag again replaces its earlier value.
void TaVoErweiterung::setzeFlag(tavo_erweiterung_flag_t flag, bool wert) {
  flags_[static_cast<int>(flag)] = wert;
}

TaVoServiceErweiterung::~TaVoServiceErweiterung() = default;

TaVoValidierungsServiceErweiterung::TaVoValidierungsServiceErweiterung(
    const ZeitraeumeNachUnterfallart& zeitraeume)
    : zeitraeume_(zeitraeume) {}
TaVoValidierungsServiceErweiterung::~TaVoValidierungsServiceErweiterung() = default;
// The copy is made with new and belongs to the caller.
TaVoErweiterung* TaVoValidierungsServiceErweiterung::clone() const {
  return new TaVoValidierungsServiceErweiterung(*this);
}
const char* TaVoValidierungsServiceErweiterung::getArt() const { return "validierung"; }

TaVoVerarbeitungsinformationserweiterung::TaVoVerarbeitungsinformationserweiterung() = default;
TaVoVerarbeitungsinformationserweiterung::~TaVoVerarbeitungsinformationserweiterung() = default;
TaVoErweiterung* TaVoVerarbeitungsinformationserweiterung::clone() const {
  return new TaVoVerarbeitungsinformationserweiterung(*this);
}
const char* TaVoVerarbeitungsinformationserweiterung::getArt() const {
  return "verarbeitungsinformation";
}
void TaVoVerarbeitungsinformationserweiterung::fuegeAnwendungsfallHinzu(
    const std::string& verfahren, const std::string& datenart, const Unterfallart& unterfallart,
    const Veranlagungszeitraum& zeitraum) {
  // The braces fill Anwendungsfall by position, so this order must match its declaration.
  anwendungsfaelle_.push_back(Anwendungsfall{verfahren, datenart, unterfallart, zeitraum});
}

TaVoDruckvorlagenServiceErweiterung::TaVoDruckvorlagenServiceErweiterung() = default;
TaVoDruckvorlagenServiceErweiterung::~TaVoDruckvorlagenServiceErweiterung() = default;
TaVoErweiterung* TaVoDruckvorlagenServiceErweiterung::clone() const {
  return new TaVoDruckvorlagenServiceErweiterung(*this);
}
const char* TaVoDruckvorlagenServiceErweiterung::getArt() const { return "druckvorlagen"; }
void TaVoDruckvorlagenServiceErweiterung::addUnterstuetzteUnterfallArt(
    const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum) {
  // Appends without looking for an equal pair: adding one twice leaves two entries.
  unterfallArten_.emplace_back(unterfallart, zeitraum);
}

TaVoFeldInfoDatenServiceErweiterung::TaVoFeldInfoDatenServiceErweiterung(
    const ZeitraeumeNachUnterfallart& zeitraeume)
    : zeitraeume_(zeitraeume) {}
TaVoFeldInfoDatenServiceErweiterung::~TaVoFeldInfoDatenServiceErweiterung() = default;
TaVoErweiterung* TaVoFeldInfoDatenServiceErweiterung::clone() const {
  return new TaVoFeldInfoDatenServiceErweiterung(*this);
}
const char* TaVoFeldInfoDatenServiceErweiterung::getArt() const { return "feldinfo"; }

}  // namespace tavoplugin
}  // namespace tavo
