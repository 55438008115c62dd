#include "tavo/pruef_ergebnis.h"

PruefErgebnis::PruefErgebnis() : fall_(nullptr) {}

PruefErgebnis::~PruefErgebnis() = default;

bool PruefErgebnis::addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                              const FeldSchluesselListe& felder, int index, int nr1, int nr2,
                              const std::string& text) {
  fehler_.push_back(Fehler{Fehler::Form::kListe, schluessel.getName(), nummer.getNummer(),
                           nummer.getText(), felder.getText(), index, nr1, nr2, text});
  return true;
}

bool PruefErgebnis::addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                              int index, const std::string& feldName, int nr1, int nr2,
                              const std::string& text) {
  fehler_.push_back(Fehler{Fehler::Form::kName, schluessel.getName(), nummer.getNummer(),
                           nummer.getText(), feldName, index, nr1, nr2, text});
  return true;
}

void PruefErgebnis::setSteuerFall(const tavo::data::TaVoSteuerFallBase& fall) { fall_ = &fall; }
