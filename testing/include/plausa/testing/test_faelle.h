#ifndef PLAUSA_TESTING_TEST_FAELLE_H_
#define PLAUSA_TESTING_TEST_FAELLE_H_

// Tax cases and compact views of findings for the tests of the validation
// road, unit and end-to-end alike. Uses only host classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/feld_schluessel.h"
#include "tavo/logger.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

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

// A case of 58 with one finding of every stage of the tax-case validator;
// `unbekannt` names a Kennzahl field that the data service does not know.
inline FallDaten fallMitBefundJederStufe(const std::string& unbekannt) {
  FallDaten d;
  d.zeitraum = "201119";
  d.version = "201102";
  d.felder = {{"09", "1234567"},
              {"UNTERNEHMER_ORT", "Ulm"},
              {"BERATER_NAME", "B"},
              {unbekannt, "5"},
              {"10", ""},
              {"83", "190"},
              {"35", "+5"},
              {"36", "19.00"},
              {"BERATER_ORT", "Ulm"}};
  return d;
}

// The findings of fallMitBefundJederStufe, in the order they are reported.
inline std::vector<std::string> befundeJederStufe(const std::string& unbekannt) {
  return {"AnmStZeitraum_UStVA_falsch 10/10 L:??????? (0,1,1)",
          "AnmSt_Version_ungueltig 170/170 L:??????? (0,1,1)",
          "KZ09_ungueltig 115/115 L:??????? (0,1,1)",
          "Kennzahl_UStVA_Ungueltig 60/60 L:" + unbekannt + " (0,1,1)",
          "Kennzahl_UStVA_Wert_leer 64/64 L:10 (0,1,1)",
          "Kennzahl_Dezimalpunkt_fehlt 120/120 N:83 (0,1,1)",
          "Kennzahl_UStVA_Unzulaessiges_Positives_Vorzeichen 198/198 L:35 (0,1,1)",
          "Kennzahl_Pflicht_fehlt 90/90 N:83 (0,1,1)",
          "Kennzahl_Paar_unvollstaendig 92/92 L:36 (0,1,1)"};
}

// Their messages, ISO 8859-15.
inline std::vector<std::string> meldungenJederStufe() {
  return {"Fehler in Satz2: Zeitraum der Steueranmeldung = 19 ist nur bei LST moeglich. ",
          "Element Anmeldungssteuern Attribut version: gueltige Notation: UStDV / UStSV 2011: "
          "201101 oder 201102; UStVA 2011 zweites Halbj.: mit Kz [68, 78, 79]: 201102 / ohne "
          "Kz [68, 78, 79]: 201101 oder 201102; ansonsten: yyyy01. Das Jahr yyyy muss der "
          "Jahresangabe im Steuerfallabschnitt entsprechen.",
          "Wenn Angaben zu den Bereichen Unternehmer, Berater, Mandanten gemacht wurden, darf "
          "die Kennzahl 09 ausschlie\xDF"
          "lich die 5stellige HerstellerID beinhalten.",
          "Kennzahl ist in diesem Anmeldungszeitraum nicht gueltig. ",
          "In einem Satz2 wurde das Feld Laengenschluessel der Kz mit Wert nicht richtig "
          "gefuellt. ",
          "Als gueltiger Wert ist ein Eurobetrag mit Dezimalpunkt und 2 Nachkommastellen (als "
          "Centbetrag) anzugeben.",
          "Die Angabe des + Vorzeichens ist unzulaessig",
          "Pflichtkennzahl nicht vorhanden",
          "Fehler in Satz2: Die Bemessungsgrundlage und die dazugehoerige Steuer sind immer "
          "gemeinsam anzugeben. "};
}

// The validation service takes its logger once, when it is created, and the
// host hands out no logger for a category without a level. Registered as a
// global environment, this gives the service's category a level that writes
// nothing before any test creates the service, so that the tests that
// capture its trace see it whatever ran first.
class ServiceLoggerVorbereitung : public ::testing::Environment {
 public:
  void SetUp() override { tavo::tools::Logger::setLevel("Brisko.PlausaValidierungsService", 2); }
};

// One finding without its message: "key nummer/text feld (index,nr1,nr2)",
// the field designation prefixed with "L:" for the list form and "N:" for
// the name form.
inline std::string kurz(const PruefErgebnis::Fehler& f) {
  return f.schluessel + " " + std::to_string(f.nummer) + "/" + f.nummerText + " " +
         (f.form == PruefErgebnis::Fehler::Form::kListe ? "L:" : "N:") + f.feld + " (" +
         std::to_string(f.index) + "," + std::to_string(f.nr1) + "," + std::to_string(f.nr2) + ")";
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

#endif  // PLAUSA_TESTING_TEST_FAELLE_H_
