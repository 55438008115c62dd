#ifndef PLAUSA_KENNZAHL_KENNZAHL_PLAN_H_
#define PLAUSA_KENNZAHL_KENNZAHL_PLAN_H_

#include <bitset>
#include <string>
#include <vector>

#include "domain/bundesland.h"
#include "domain/meldungs_katalog.h"
#include "frame/plausa_export.h"
#include "kennzahl/kennzahl_meta_data.h"
#include "kennzahl/kennzahl_repository.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace plausa {

// Checks the Kennzahl values of one tax case against the rules of its year
// and period, and answers which mandatory Kennzahlen are missing and which
// must come in pairs. A plan of period 0 checks the registration of the
// special prepayment ("S"), any other an advance return ("U"). The rule
// tables are immutable and shared; the plan's own message catalogue grows on
// look-ups, so a plan belongs to one case and is used by one thread at a
// time. A copyable value.
class PLAUSA_EXPORT KennzahlPlan {
 public:
  // Result of a check: 0 when the value is admissible, else the code of the
  // one finding that was reported.
  enum KennzahlError {
    KZ_OK = 0,                      // admissible, nothing reported
    KZ_UNGUELTIG = 100,             // no such Kennzahl
    KZ_LAND_SPEZ102 = 102,          // not valid in this period
    KZ_UNGUELTIGER_ZEITRAUM = 160,  // 68, 78 or 79 before July 2011
    KZ_POSITIVES_VORZEICHEN = 198,  // '+' sign not allowed
    KZ_FUEHRENDE_NULL = 199,        // leading zero
    KZ_NEGATIV = 201,               // negative value not allowed
    KZ_WERT_KLEINER_MIN = 202,      // too few characters
    KZ_NULL = 207,                  // zero not allowed
    KZ_NICHT_NUMERISCH = 208,       // not an integer text
    KZ_WERT_GROESSER_MAX = 209,     // above the Kennzahl's largest value
    KZ_WERT_ZULANG2 = 210,          // more characters than the field holds
    KZ_LAND_SPEZ211 = 211,          // only with an SVZ registration
    KZ_LAND_SPEZ212 = 212,          // not in an SVZ registration
  };

  // `jahr` with two digits is read as 1961 to 2060. `zeitraum` is the period
  // code: 1 to 12 months, 41 to 44 quarters, 0 the SVZ registration.
  KennzahlPlan(int jahr, int zeitraum, const tavo::pluginbasis::common::Bundesland& land);
  // `landesnummer`: the two leading digits of the tax-office number; an
  // unknown one stands for the federal office.
  KennzahlPlan(int jahr, int zeitraum, int landesnummer);
  KennzahlPlan(const KennzahlPlan& other);
  KennzahlPlan& operator=(const KennzahlPlan& other);
  ~KennzahlPlan();

  // Checks `wert`, the value of the Kennzahl numbered by the text `kennzahl`,
  // against the field format and maximum length of `info` and the Kennzahl's
  // rules. Reports at most one finding to `ergebnis`; returns KZ_OK when the
  // value is admissible, else the code of that finding. `info`, `ergebnis`
  // and `fall` are borrowed for the call only.
  // REQUIRES: the decimal point of an amount has been removed.
  KennzahlError checkKennzahl(const std::string& kennzahl, const std::string& wert,
                              tavo::data::KennzahlMetaInformation& info, PruefErgebnis& ergebnis,
                              const tavo::data::TaVoSteuerFallBase& fall);

  // The mandatory Kennzahlen missing from `vorhanden` (bit n: Kennzahl n is
  // present and admissible), ascending. Reports nothing.
  std::vector<int> checkPflichtKennzahlen(const std::bitset<100>& vorhanden,
                                          const tavo::data::TaVoSteuerFallBase& fall);

  // The Kennzahlen that must come together, in table order.
  std::vector<PAAR> getPaare();

  std::bitset<100> getPflichtKennzahlen() const;

 private:
  friend class KennzahlPlanPeer;  // lets tests reach the private helpers

  // The rules of the kind of return, after the value tests passed.
  KennzahlError checkLaenderSpezifika(const KennzahlMetaData& meta, const std::string& kennzahl,
                                      PruefErgebnis& ergebnis,
                                      const tavo::data::TaVoSteuerFallBase& fall);
  // Whether `s`, without one leading sign and, if `trimmen`, blanks around
  // the rest, is a non-empty run of digits.
  bool isNumeric(const std::string& s, bool trimmen);
  // The month of a period code (the last month of a quarter), 0 for the SVZ
  // registration, -1 for an unknown code.
  int zeitraum2Monat(int zeitraum);

  std::string anmeldungsart;  // "S" for period 0, else "U"
  int jahr;
  int monat;
  int zeitraum;
  tavo::pluginbasis::common::Bundesland bundesland;  // travels with the plan; no check reads it
  std::bitset<100> pflichtKennzahlen;
  KennzahlRepository repository;
  MeldungsKatalog meldungsKatalog;
};

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_PLAN_H_
