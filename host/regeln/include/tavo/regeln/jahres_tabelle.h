#ifndef TAVO_REGELN_JAHRES_TABELLE_H_
#define TAVO_REGELN_JAHRES_TABELLE_H_

// The host's year table: every Kennzahl of the VAT advance return (data kind
// 58) and of the special prepayment (data kind 57) with the months it exists
// in, its kind of value, its role in Kz 83, its line on the form and how sure
// the row is. Compiled in, immutable, safe from any thread.
//
// The years 2008 to 2013 hold only the lines of the computation of Kz 83 (the
// plug-in's field table describes those forms); 2014 to 2026 hold every
// Kennzahl of the forms, which the host's own rules check. Texts are ISO
// 8859-15 bytes.

#include <cstddef>
#include <vector>

namespace tavo {
namespace regeln {

// The kind of a value.
enum class WertArt {
  kBetragEuro,   // whole euros: "-1234"
  kBetragCent,   // euros and cents with a decimal point: "-1234.56"
  kSteuer,       // an entered tax in euros and cents beside its base
  kKennzeichen,  // a check box: "1"
  kDatum,        // a date
  kText,         // a text
};

// How a row enters Kz 83.
enum class Rechnung {
  kBerechnet,        // base x satz %, rounded to the cent
  kEingetragenPlus,  // the entered tax is added
  kPlus,             // the amount is added
  kAbzug,            // the amount is deducted
  kOhne,             // never
  kErgebnis,         // Kz 83 itself
};

// How sure a row is.
enum class Sicherheit {
  kFeldtabelle,  // 2008-2013, checked against the plug-in's field table
  kZweiQuellen,  // two independent sources for the range
  kEineQuelle,   // one source
  kAbgeleitet,   // carried over from a neighbouring year, no source of its own
};

struct JahresZeile {
  int unterfallart;  // 58 or 57
  const char* kz;    // "81"; "500"
  int von;           // first month, YYYYMM
  int bis;           // last month, YYYYMM
  WertArt art;
  const char* paar;  // the base of a tax or the tax of a base, "" if none
  Rechnung rechnung;
  int satz;              // rate in percent of a computed line, else 0
  int zeile;             // line on the form, 0 if unknown
  bool zeileAbgeleitet;  // the line is inferred from a neighbouring layout
  bool minusErlaubt;     // whether the value may carry a minus sign
  Sicherheit sicherheit;
  const char* text;    // the form's wording, shortened
  const char* quelle;  // where the row comes from
};

// The first and last year the host's own rules check.
constexpr int kErstesHostJahr = 2014;
constexpr int kLetztesHostJahr = 2026;

// Every row of the table, in the table's order.
const std::vector<const JahresZeile*>& getAlleJahresZeilen();

// The rows of data kind `unterfallart` in month `jahrMonat` (YYYYMM), in the
// order of the form (by line, rows without a line first); empty outside the
// table.
std::vector<const JahresZeile*> getJahresZeilen(int unterfallart, int jahrMonat);

// The row of Kennzahl `kz` in that month, or nullptr.
const JahresZeile* findeJahresZeile(int unterfallart, int jahrMonat, const char* kz);

// "zwei Quellen", "eine Quelle", "abgeleitet", "Feldtabelle".
const char* getSicherheitText(Sicherheit s);

}  // namespace regeln
}  // namespace tavo

#endif  // TAVO_REGELN_JAHRES_TABELLE_H_
