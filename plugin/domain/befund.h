#ifndef PLAUSA_DOMAIN_BEFUND_H_
#define PLAUSA_DOMAIN_BEFUND_H_

#include <string>

#include "domain/meldungs_katalog.h"
#include "tavo/pruef_ergebnis.h"

// The findings the validator and the Kennzahl checks report: each one's
// message key, number, the part of the message catalogue its text comes from
// and the form in which it names its field. Every stage reports through this
// table, so that a key and its number are written once.
namespace plausa {

struct Befund {
  enum Teil { kSatzTeil, kKennzahlTeil };  // the catalogue part of the text
  enum Form {
    kFeldListe,  // the field as a field-key list (index 0)
    kFeldName,   // the field by name
  };
  const char* schluessel;
  int nummer;
  Teil teil;
  Form form;
};

// The field list of a finding about the case as a whole, not about a field.
inline constexpr char kOhneFeld[] = "???????";

namespace befund {

// The case's period code is 19, a wage-tax code.
inline constexpr Befund kZeitraumFalsch = {"AnmStZeitraum_UStVA_falsch", 10, Befund::kSatzTeil,
                                           Befund::kFeldListe};
// The version attribute does not fit the year, period and Kennzahlen.
inline constexpr Befund kVersionUngueltig = {"AnmSt_Version_ungueltig", 170, Befund::kKennzahlTeil,
                                             Befund::kFeldListe};
// Kennzahl 09 is not five characters long and an address field is given.
inline constexpr Befund kKz09Ungueltig = {"KZ09_ungueltig", 115, Befund::kSatzTeil,
                                          Befund::kFeldListe};
// A field of digits is no Kennzahl of the kind and year (also reported by the
// Kennzahl checks for a Kennzahl they hold no rules for).
inline constexpr Befund kKennzahlUngueltig = {"Kennzahl_UStVA_Ungueltig", 60, Befund::kSatzTeil,
                                              Befund::kFeldListe};
// A Kennzahl without a value.
inline constexpr Befund kWertLeer = {"Kennzahl_UStVA_Wert_leer", 64, Befund::kSatzTeil,
                                     Befund::kFeldListe};
// An amount in cents written without its decimal point.
inline constexpr Befund kDezimalpunktFehlt = {"Kennzahl_Dezimalpunkt_fehlt", 120,
                                              Befund::kKennzahlTeil, Befund::kFeldName};
// A mandatory Kennzahl is missing.
inline constexpr Befund kPflichtFehlt = {"Kennzahl_Pflicht_fehlt", 90, Befund::kKennzahlTeil,
                                         Befund::kFeldName};
// Only one of a base amount and its tax is given.
inline constexpr Befund kPaarUnvollstaendig = {"Kennzahl_Paar_unvollstaendig", 92,
                                               Befund::kSatzTeil, Befund::kFeldListe};

// The Kennzahl checks' findings, from the Kennzahl part, naming the Kennzahl
// as a field-key list; the number is the check's result code.
// The Kennzahl is not valid in this period for the federal state.
inline constexpr Befund kLandSpez102 = {"Kennzahl_UStVA_Land_spez102", 102, Befund::kKennzahlTeil,
                                        Befund::kFeldListe};
// Kennzahl 68, 78 or 79 in a period before July 2011.
inline constexpr Befund kUngueltigerZeitraum = {"Kennzahl_UStVA_Ungueltiger_Zeitraum", 160,
                                                Befund::kKennzahlTeil, Befund::kFeldListe};
// A '+' sign where none is allowed.
inline constexpr Befund kPositivesVorzeichen = {"Kennzahl_UStVA_Unzulaessiges_Positives_Vorzeichen",
                                                198, Befund::kKennzahlTeil, Befund::kFeldListe};
// A leading zero.
inline constexpr Befund kFuehrendeNull = {"Kennzahl_UStVA_Unzulaessige_Fuehrende_Null", 199,
                                          Befund::kKennzahlTeil, Befund::kFeldListe};
// A negative value where none is allowed.
inline constexpr Befund kNegativ = {"Kennzahl_UStVA_Negativ", 201, Befund::kKennzahlTeil,
                                    Befund::kFeldListe};
// Fewer characters than the type needs.
inline constexpr Befund kWertKleinerMin = {"Kennzahl_UStVA_Wert_Kleiner_Min", 202,
                                           Befund::kKennzahlTeil, Befund::kFeldListe};
// Zero where it is not allowed.
inline constexpr Befund kNull = {"Kennzahl_UStVA_Null", 207, Befund::kKennzahlTeil,
                                 Befund::kFeldListe};
// Not an integer text.
inline constexpr Befund kNichtNumerisch = {"Kennzahl_UStVA_Nicht_Numerisch", 208,
                                           Befund::kKennzahlTeil, Befund::kFeldListe};
// Above the Kennzahl's largest value.
inline constexpr Befund kWertGroesserMax = {"Kennzahl_UStVA_Wert_Groesser_Max", 209,
                                            Befund::kKennzahlTeil, Befund::kFeldListe};
// More characters than the field holds.
inline constexpr Befund kWertZulang2 = {"Kennzahl_UStVA_Wert_Zulang2", 210, Befund::kKennzahlTeil,
                                        Befund::kFeldListe};
// Allowed only in the SVZ registration.
inline constexpr Befund kLandSpez211 = {"Kennzahl_UStVA_Land_spez211", 211, Befund::kKennzahlTeil,
                                        Befund::kFeldListe};
// Not allowed in the SVZ registration.
inline constexpr Befund kLandSpez212 = {"Kennzahl_UStVA_Land_spez212", 212, Befund::kKennzahlTeil,
                                        Befund::kFeldListe};

}  // namespace befund

// Reports `befund` about `feld` (a Kennzahl number, a field name or
// kOhneFeld) to `ergebnis` with its text from `katalog`.
void melde(const Befund& befund, const std::string& feld, MeldungsKatalog& katalog,
           PruefErgebnis& ergebnis);

}  // namespace plausa

#endif  // PLAUSA_DOMAIN_BEFUND_H_
