#ifndef TAVO_REGELN_HOST_REGELN_H_
#define TAVO_REGELN_HOST_REGELN_H_

// The host's own rules for the years the plug-in does not cover: a return of
// 2014 to 2026 checked against the year's form from the host's year table
// (tavo/regeln/jahres_tabelle.h). Each finding carries a stable key, the
// Kennzahl it concerns and a German message in ISO 8859-15 bytes; its source
// is the host (tavo::nachrechnung::Befund::kQuelle).

#include <vector>

#include "tavo/nachrechnung.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace regeln {

// Whether the host's own rules check this data kind and year (57/58, 2014-2026).
bool deckt(int unterfallart, int jahr);

struct Pruefung {
  // key, field (the Kennzahl, or "" for the whole return), message
  std::vector<tavo::nachrechnung::Befund> befunde;
  // Kz 83 recomputed for the year's form; its own findings are in `befunde`.
  tavo::nachrechnung::Nachrechnung nachrechnung;
  // Some rows of this year's form are inferred from a neighbouring year, not
  // sourced: the case is checked all the same, and says so.
  bool abgeleitet = false;
};

// Checks one case by the year's form; `fall` is borrowed for the call. Empty
// when deckt() is false for the case. Safe from several threads at once.
Pruefung pruefe(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall);

// The text of Kennzahl `kz` on the form of the case's kind and period (the
// last month of a quarter, December for a period code the kind does not
// have), or null when the host's forms have no such row.
const char* getBezeichnung(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                           const std::string& kz);

// Whether rows of the form of data kind `unterfallart` in month `jahrMonat`
// (YYYYMM) are inferred.
bool istAbgeleitet(int unterfallart, int jahrMonat);

// The keys of the host's rules.
extern const char* const kSchluesselZeitraum;          // period code of the kind
extern const char* const kSchluesselVersion;           // version attribute of the year
extern const char* const kSchluesselKennzahl;          // a Kennzahl the form does not have
extern const char* const kSchluesselFormat;            // a value not of its kind
extern const char* const kSchluesselVorzeichen;        // a sign where the form allows none
extern const char* const kSchluesselSteuerFehlt;       // a base without its tax
extern const char* const kSchluesselBasisFehlt;        // a tax without its base
extern const char* const kSchluesselSteuerVorzeichen;  // a tax of the other sign than its base
extern const char* const kSchluesselSteuerZuHoch;      // a tax above 19 % of its base + 0,99
extern const char* const kSchluesselPflicht;           // a mandatory Kennzahl missing

// One entry of the catalogue of the host's checks, for `tavo rules`: texts in
// ISO 8859-15, static.
struct Regel {
  const char* schluessel;
  const char* jahre;    // which years and kinds it checks
  const char* prueft;   // what it checks, in English
  const char* meldung;  // the German message, with <Kz> and <Wert> for the parts of a case
};

// Every check of the host: the rules above and the arithmetic's keys, in a
// fixed order.
const std::vector<Regel>& getRegelKatalog();

}  // namespace regeln
}  // namespace tavo

#endif  // TAVO_REGELN_HOST_REGELN_H_
