#ifndef TAVO_TOOLS_FALL_AUSGABE_H_
#define TAVO_TOOLS_FALL_AUSGABE_H_

#include <string>
#include <vector>

#include "tavo/fall_leser.h"
#include "tavo/pruef_ergebnis.h"

namespace tavo {
namespace cli {

// How `validate` writes its results: one JSON line per case, or text for
// people. Pure functions of what they are given; plug-in texts are
// ISO 8859-15 and come out as UTF-8.

// `eintrag` is a case read from `datei` whose `fall` is set: its number, the
// case and the lines of the case and its fields.

// The JSON line (with its line end) of a validated case: file, case number,
// its line, kind, period, what validate returned and the findings in their
// order, each with the line of its field; with `mitFeldern` also the case's
// fields in iteration order.
std::string formatiereFallJson(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern);

// The text block of a validated case: a head line, then one line per finding
// beginning with FILE:LINE: (the field's line, else the case's), with key,
// number, field (and its value when the case holds it) and message; with
// `mitFeldern` the fields.
std::string formatiereFallText(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern);

// The JSON line of an input error; `nummer` 0 leaves the case out (an error
// of the file or outside any case). `zeile` 0 when no line is known.
std::string formatiereFehlerJson(const std::string& datei, int nummer, long zeile,
                                 const std::string& text);

// The message of an input error for standard error, without "tavo: ":
// "FILE:LINE: case N: TEXT".
std::string formatiereFehlerMeldung(const std::string& datei, int nummer, long zeile,
                                    const std::string& text);

// Counts of a validate run and the closing line of the text output.
struct Bilanz {
  long geprueft = 0;       // cases validated
  long bestanden = 0;      // of those, without findings
  long mitBefunden = 0;    // of those, with findings
  long eingabeFehler = 0;  // input errors: rejected cases, errors outside cases, files
  long dateien = 0;
  // Cases a fault of their file left unread, per file.
  struct Verlust {
    std::string datei;
    long zeile;   // of the fault
    long faelle;  // cases after it, as the pre-scan counted them
  };
  std::vector<Verlust> verluste;
};
std::string formatiereBilanz(const Bilanz& bilanz);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_FALL_AUSGABE_H_
