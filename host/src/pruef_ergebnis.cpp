#include "tavo/pruef_ergebnis.h"

PruefErgebnis::PruefErgebnis() : fall_(nullptr) {}

// Room for the findings of a typical faulty case at the first one, so that
// they are not moved again and again while the list grows.
void PruefErgebnis::reserviere() {
  if (fehler_.capacity() == 0) fehler_.reserve(16);
}

PruefErgebnis::~PruefErgebnis() = default;

bool PruefErgebnis::addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                              const FeldSchluesselListe& felder, int index, int nr1, int nr2,
                              const std::string& text) {
  reserviere();
  fehler_.push_back(Fehler{Fehler::Form::kListe, schluessel.getName(), nummer.getNummer(),
                           nummer.getText(), felder.getText(), index, nr1, nr2, text});
  return true;
}

bool PruefErgebnis::addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                              int index, const std::string& feldName, int nr1, int nr2,
                              const std::string& text) {
  reserviere();
  fehler_.push_back(Fehler{Fehler::Form::kName, schluessel.getName(), nummer.getNummer(),
                           nummer.getText(), feldName, index, nr1, nr2, text});
  return true;
}

void PruefErgebnis::setSteuerFall(const tavo::data::TaVoSteuerFallBase& fall) { fall_ = &fall; }
