#ifndef TAVO_NACHRECHNUNG_H_
#define TAVO_NACHRECHNUNG_H_

// The host's own arithmetic checks of a VAT advance return (data kind 58):
// the remaining advance payment (Kz 83) recomputed from the lines of the
// year's form, entered taxes against their bases. They stand beside the
// plug-in's validation and never change its result.
//
// Amounts are integer cents (bases whole euros); nothing is computed in
// floating point. Texts are ISO 8859-15 bytes, as the plug-in's are.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace nachrechnung {

// How a line of the computation enters the sum.
enum class Art {
  kBerechnet,    // the form computes the tax: base x rate, rounded to the cent
  kEingetragen,  // the tax is entered beside its base
  kBetrag,       // an amount without a base (input taxes, the special prepayment)
};

// One line of a year's computation, from the compiled-in table. Rows are
// immutable and live as long as the process.
struct RechenZeile {
  const char* basis;   // Kennzahl of the base ("81"), "" for an amount
  const char* steuer;  // Kennzahl of the entered tax or amount ("36"), "" if computed
  Art art;
  int satz;                 // rate in percent of a computed tax, else 0
  int vorzeichen;           // +1 adds to the tax, -1 deducts from it
  bool minusErlaubt;        // whether the entered amount may be negative
  int von;                  // first month the line exists in, YYYYMM
  int bis;                  // last month, YYYYMM
  const char* bezeichnung;  // the line of the form, ISO 8859-15
  const char* herkunft;     // where the line comes from (law, form), ISO 8859-15
};

// The lines of the computation for a month (YYYYMM) in form order; empty for
// a month outside the table's years.
std::vector<const RechenZeile*> getRechenZeilen(int jahrMonat);

// Every line of every year, in form order.
const std::vector<const RechenZeile*>& getAlleRechenZeilen();

// What became of a line in one case.
enum class Status {
  kLeer,         // none of its Kennzahlen is in the case
  kGenutzt,      // it entered the sum
  kAusgelassen,  // a value was refused or unreadable; the line is left out of the sum
};

struct Posten {
  const RechenZeile* zeile;
  std::optional<std::int64_t> basisEuro;   // the base as entered, when read
  std::optional<std::int64_t> steuerCent;  // the computed or entered tax or amount
  std::int64_t beitragCent = 0;            // what the line adds to the total (signed)
  Status status = Status::kLeer;
};

// A finding of the host's own checks. `feld` is the Kennzahl it concerns, in
// two digits; the position is always index 0, nr1 1, nr2 1.
struct Befund {
  static constexpr const char* kQuelle = "host";  // marks it apart from the plug-in's
  std::string schluessel;                         // Rechnung_... key, see kSchluessel... below
  std::string feld;
  std::string meldung;  // German, ISO 8859-15
};

extern const char* const kSchluesselKz83Abweichung;    // Kz 83 differs from the computed total
extern const char* const kSchluesselSteuerZuHoch;      // tax larger than its base
extern const char* const kSchluesselSteuerVorzeichen;  // tax of the other sign than its base
extern const char* const kSchluesselSteuerFehlt;       // base without its tax
extern const char* const kSchluesselWertAusgelassen;   // value left out of the computation

struct Nachrechnung {
  // False when there is nothing to compute: not data kind 58, the SVZ
  // period 0, or a year outside the table. Then everything below is empty.
  bool anwendbar = false;
  std::vector<Posten> posten;      // every line of the case's period, in form order
  std::int64_t berechnetCent = 0;  // the computed Kz 83
  // Kz 83 as entered, when present and readable.
  std::optional<std::int64_t> eingetragenCent;
  // Entered minus computed; set when Kz 83 was entered and nothing was left out.
  std::optional<std::int64_t> differenzCent;
  // The largest difference that is no finding: a base in whole euros stands
  // for up to 0.99 euro more or less, so each computed line with a base may
  // differ by the tax on 0.99 euro, rounded to the cent (19 % -> 19 cents).
  std::int64_t toleranzCent = 0;
  bool vollstaendig = true;  // false when a line was left out
  std::vector<Befund> befunde;
};

// Recomputes `fall`. `pluginBefunde`, when given, are the plug-in's findings
// for the same case: a value with a finding of its own is left out of the
// sum, and a base without its tax is not reported again where the plug-in's
// pair rule reported it. Without them, values are read by the host's own
// rules only. Both arguments are borrowed for the call; safe to call from
// several threads at once.
Nachrechnung rechne(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                    const std::vector<PruefErgebnis::Fehler>* pluginBefunde = nullptr);

// A base in whole euros as a field holds it: "-1234", "0"; at most thirteen
// digits, no leading zeros, no plus sign. nullopt when it is none.
std::optional<std::int64_t> liesEuro(const std::string& s);

// An amount in euros and cents with its decimal point: "-1234.56", "0.00";
// at most eleven digits before the point. nullopt when it is none, or when it
// is negative and `minusErlaubt` is false.
std::optional<std::int64_t> liesCent(const std::string& s, bool minusErlaubt);

// An amount in cents as a person reads it: "-1.234,56".
std::string formatiereCent(std::int64_t cent);

}  // namespace nachrechnung
}  // namespace tavo

#endif  // TAVO_NACHRECHNUNG_H_
