#ifndef TAVO_TOOLS_FALL_AUSGABE_H_
#define TAVO_TOOLS_FALL_AUSGABE_H_

// How `validate` writes its results: one JSON line per case or error (the
// contract is docs/json-lines.md), or text for people. Pure functions of what
// they are given, safe on any thread; plug-in texts are ISO 8859-15 and come
// out as UTF-8, names and values shown on a terminal have their control
// characters escaped.

#include <map>
#include <string>
#include <vector>

#include "tavo/druck/druck.h"
#include "tavo/fall_leser.h"
#include "tavo/nachrechnung.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/sitzung/json_schreiber.h"

namespace tavo {
namespace cli {

using tavo::sitzung::FormularAufbau;
using tavo::sitzung::JsonSchreiber;

// `eintrag` is a case read from `datei` whose `fall` is set: its number, the
// case and the lines of the case and its fields. `aufbau` is the layout of
// the case's form, for labels; null when there is none.

// Who checked a case, for the members "rules" and "inferred" of its JSON line
// and the text's note: the plug-in for the years it lists, the host's own
// rules (tavo/regeln/host_regeln.h) for 2014 to 2026.
struct Regelquelle {
  const char* name = nullptr;  // "plugin" or "host"; null: not said
  bool abgeleitet = false;     // the host's form of the period has inferred rows
};

// Readies a session's result for the functions below: the findings of the
// host's own rules move to where the host's arithmetic findings go (so that
// they are written with their source), and the rule source is returned. It is
// named for the host's years, and for the plug-in's only where the arithmetic
// was asked (so that a plain line of 2008 to 2013 stays as it was).
Regelquelle uebernimmHostBefunde(tavo::sitzung::Ergebnis* ergebnis);

// The findings as members of a JSON list that `j` has begun: the plug-in's of
// `befunde`, then the host's of `nachrechnung` (either may be null), each with
// the members of a case line's finding ("source" when `nachrechnung` is set).
void schreibeBefundeJson(JsonSchreiber& j, const tavo::host::FallEintrag& eintrag,
                         const PruefErgebnis* befunde,
                         const tavo::nachrechnung::Nachrechnung* nachrechnung,
                         const FormularAufbau* aufbau);

// The members "file" (and "file_bytes" for a name that is not UTF-8) with
// which every JSON line of a file begins, escaped once per file rather than
// once per line.
class JsonDatei {
 public:
  explicit JsonDatei(const std::string& datei);
  // The members as JSON text, without braces: "file":"...".
  const std::string& mitglieder() const { return mitglieder_; }

 private:
  std::string mitglieder_;
};

// The JSON line (with its line end) of a validated case: file, case number,
// its line, kind, period, tax office, version, what validate returned and the
// findings in their order, each with the line, label and file's value of its
// field; with `mitFeldern` also the case's fields in iteration order. With
// `nachrechnung` (validate --arithmetic) every finding carries its "source",
// the host's (without number and text) follow the plug-in's, and the line has
// the member "arithmetic".
// With `regeln` naming its source, the line has "rules" (and "inferred":true
// for a form with inferred rows) after "result".
std::string formatiereFallJson(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung = nullptr,
                               const Regelquelle& regeln = Regelquelle());
std::string formatiereFallJson(const JsonDatei& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung = nullptr,
                               const Regelquelle& regeln = Regelquelle());

// The case's fields in iteration order as the JSON list of
// `validate --show-fields`: [{"name","index","nr1","nr2","value"}], values in
// UTF-8.
void schreibeFelderJson(JsonSchreiber& j, const tavo::data::TaVoSteuerFallBase& fall);

struct TextArt {
  bool bestandene = false;  // also a line for a case that passed
  bool mitFeldern = false;  // the case's fields after its findings
  bool farbe = false;       // ANSI colours for locations, keys and results
};

// The text of a validated case: one line per finding,
//   FILE:LINE: case N, Kz 83 "label" = "value": KEY NUMBER: message
// (LINE that of the field, else of the case; "whole return" where a finding
// names no field; the value as the file holds it; in line order, the
// plug-in's where lines are equal), or for a case without
// findings "FILE:LINE: case N: passed" when `art.bestandene`, else nothing.
// The host's findings of `nachrechnung` are among them, after the plug-in's
// of the same line, with "KEY (host)" in place of key and number.
// A case the host's rules checked says so when it passed ("passed (host
// rules)"), and a form with inferred rows adds the line
//   FILE:LINE: case N: inferred: ...
// whenever the case has a line at all.
std::string formatiereFallText(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, const TextArt& art,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung = nullptr,
                               const Regelquelle& regeln = Regelquelle());

// The findings of a validated case as rows of a draft's findings page, in
// the order of formatiereFallText, ISO 8859-15 and German: the line, the
// Kennzahl or field, its label, the file's value and the message with its
// key (and number); the plug-in's of `befunde` (may be null) and the host's
// of `nachrechnung`. A case that failed without findings gets one row saying
// so, a form with inferred rows a row that says that.
std::vector<tavo::druck::BefundZeile> formatiereBefundZeilen(
    const tavo::host::FallEintrag& eintrag, int ergebnis, const PruefErgebnis* befunde,
    const FormularAufbau* aufbau, const tavo::nachrechnung::Nachrechnung* nachrechnung = nullptr,
    const Regelquelle& regeln = Regelquelle());

// Stable codes of input errors, for scripts.
const char* getFehlerCode(const std::string& text);
constexpr const char* kCodeArtJahr = "unsupported-kind-year";
constexpr const char* kCodeEingabe = "io";

// The JSON line of an input error; `nummer` 0 leaves the case out (an error
// of the file or outside any case). `zeile` 0 when no line is known. `code`
// null: derived from the text.
std::string formatiereFehlerJson(const std::string& datei, int nummer, long zeile,
                                 const std::string& text, const char* code = nullptr);
std::string formatiereFehlerJson(const JsonDatei& datei, int nummer, long zeile,
                                 const std::string& text, const char* code = nullptr);

// The message of an input error for standard error, without "tavo: ":
// "FILE:LINE: case N: TEXT", safe for a terminal (see nameFuerAnzeige);
// `farbig`: the location bold, the text red.
std::string formatiereFehlerMeldung(const std::string& datei, int nummer, long zeile,
                                    const std::string& text, bool farbig = false);

// Counts of a validate run and the closing line of the text output.
struct Bilanz {
  long geprueft = 0;       // cases validated
  long bestanden = 0;      // of those, without findings
  long mitBefunden = 0;    // of those, with findings
  long befunde = 0;        // findings of all cases
  long eingabeFehler = 0;  // input errors: rejected cases, errors outside cases, files
  long dateien = 0;        // files read
  long ungelesen = 0;      // files that could not be opened
  std::map<std::string, long> jeSchluessel;  // findings per message key (UTF-8)
  // Cases a fault of their file left unread, per file.
  struct Verlust {
    std::string datei;
    long zeile;   // of the fault
    long faelle;  // cases after it, as the pre-scan counted them
  };
  std::vector<Verlust> verluste;
};
// "N cases validated in M files: ...", and with `statistik` the count per
// message key, most frequent first.
std::string formatiereBilanz(const Bilanz& bilanz, bool statistik);
// Only the count per message key ("Findings by message key:" and a line per
// key); empty when there were no findings.
std::string formatiereStatistik(const Bilanz& bilanz);
// The summary as one JSON line of its own (validate --format json
// --statistics): {"summary":{...}} with the counts and the findings per key.
std::string formatiereBilanzJson(const Bilanz& bilanz);

// Counts the findings of `befunde` and of `nachrechnung` (may be null) by
// message key (UTF-8), for Bilanz::jeSchluessel.
void zaehleBefunde(const PruefErgebnis& befunde,
                   const tavo::nachrechnung::Nachrechnung* nachrechnung, Bilanz* bilanz);

// The name a JSON line gives a file: `datei` when it is UTF-8; else its
// bytes with each one that is not UTF-8 as U+FFFD, and `bytes` (the base64
// of the exact name) set.
std::string getJsonDateiName(const std::string& datei, std::string* bytes);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FALL_AUSGABE_H_
