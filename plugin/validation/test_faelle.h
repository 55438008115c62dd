#ifndef PLAUSA_VALIDATION_TEST_FAELLE_H_
#define PLAUSA_VALIDATION_TEST_FAELLE_H_

// Tax cases and compact views of findings for the tests of the validation
// road, unit and end-to-end alike. Uses only host classes.

#include <memory>
#include <string>
#include <vector>

#include "tavo/feld_schluessel.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"
#include "tavo/veranlagungszeitraum.h"

namespace plausa {
namespace testing {

struct TestFeld {
  std::string name;
  std::string wert;
  int index = 0;
  int nr1 = 1;
  int nr2 = 1;
};

struct FallDaten {
  int unterfallart = 58;
  std::string zeitraum = "201103";  // YYYYZZ
  long finanzamt = 2801;
  std::string version = "201101";
  bool svz = false;
  std::vector<TestFeld> felder;
};

inline std::unique_ptr<tavo::data::anmst::TaVoAnmeldeSteuerFall> baueFall(const FallDaten& d) {
  auto fall = std::make_unique<tavo::data::anmst::TaVoAnmeldeSteuerFall>(
      Unterfallart(d.unterfallart), Veranlagungszeitraum(d.zeitraum, "YYYYZZ"), d.finanzamt,
      d.version, d.svz);
  for (const TestFeld& f : d.felder) {
    fall->fuegeFeldHinzu(FeldSchluessel(f.index, f.name, f.nr1, f.nr2), f.wert);
  }
  return fall;
}

// The typical advance return: 58, March 2011, whole euros and cents.
inline FallDaten typischerFall() {
  FallDaten d;
  d.felder = {{"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}};
  return d;
}

// One finding without its message: "key nummer/text feld (index,nr1,nr2)",
// the field designation prefixed with "L:" for the list form and "N:" for
// the name form.
inline std::string kurz(const PruefErgebnis::Fehler& f) {
  return f.schluessel + " " + std::to_string(f.nummer) + "/" + f.nummerText + " " +
         (f.form == PruefErgebnis::Fehler::Form::kListe ? "L:" : "N:") + f.feld + " (" +
         std::to_string(f.index) + "," + std::to_string(f.nr1) + "," + std::to_string(f.nr2) +
         ")";
}

inline std::vector<std::string> befunde(const PruefErgebnis& ergebnis) {
  std::vector<std::string> ergebnisse;
  for (const auto& f : ergebnis.getFehler()) ergebnisse.push_back(kurz(f));
  return ergebnisse;
}

inline std::vector<std::string> meldungen(const PruefErgebnis& ergebnis) {
  std::vector<std::string> texte;
  for (const auto& f : ergebnis.getFehler()) texte.push_back(f.text);
  return texte;
}

// The value of a field of `fall` by name (index 0, positions 1 and 1), or
// "<fehlt>" when the case does not hold it.
inline std::string feldWert(const tavo::data::TaVoSteuerFallBase& fall, const std::string& name) {
  bool gefunden = false;
  const std::string& wert = fall.getFeldWert(gefunden, name, 1, 1);
  return gefunden ? wert : "<fehlt>";
}

}  // namespace testing
}  // namespace plausa

#endif  // PLAUSA_VALIDATION_TEST_FAELLE_H_
