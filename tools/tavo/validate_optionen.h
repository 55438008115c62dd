#ifndef TAVO_TOOLS_VALIDATE_OPTIONEN_H_
#define TAVO_TOOLS_VALIDATE_OPTIONEN_H_

#include <string>
#include <vector>

#include "argumente.h"

namespace tavo {
namespace cli {

// The options of `tavo validate`, typed once from the command line.
struct ValidateOptionen {
  bool json = false;
  bool mitFeldern = false;    // --show-fields
  bool nachrechnung = false;  // --arithmetic: the host's arithmetic checks as well
  long jobs = 0;              // 0: the usable processors
  bool bestandene = false;    // --show-passed
  bool leise = false;         // --quiet: findings and errors, no summary
  bool statistik = false;     // --statistics: findings per message key
  std::string ziel;           // -o FILE; empty: standard output
  std::string stdinName;      // --stdin-filename: what "-" is called
  tavo::host::Eingabeformat eingabeformat = tavo::host::Eingabeformat::kAuto;
  enum class Farbe { kAuto, kImmer, kNie } farbe = Farbe::kAuto;
  std::vector<std::string> dateien;

  // --statistics with --quiet: the counts alone, no line per case.
  bool nurStatistik() const { return statistik && leise; }
};

struct Bilanz;

// Sends standard output to `o.ziel` when one is given; false with a message
// when it cannot be opened or is one of the inputs (which it would destroy).
bool bereiteAusgabe(const ValidateOptionen& o, std::string* fehler);
// Whether what goes to `fd` (standard output: the text output; standard
// error: the diagnostics) is coloured: --color always, or auto on a terminal
// without NO_COLOR and not TERM=dumb.
bool istFarbig(const ValidateOptionen& o, int fd);
// Writes the summary (text, unless --quiet; only the counts per key with
// --statistics --quiet; a JSON line with --format json --statistics), and on an interruption
// "interrupted after N cases" to standard error; returns the exit status.
int beendeLauf(const ValidateOptionen& o, const Bilanz& bilanz, bool abgebrochen);

// Validates every case of `o.dateien` (validate_befehl.cpp).
int befehlValidate(const ValidateOptionen& o, const tavo::sitzung::Sitzung& sitzung);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_VALIDATE_OPTIONEN_H_
