// The command-table entry of `tavo validate`: its options and help.

#include "validate_optionen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "abbruch.h"
#include "ausgabe.h"
#include "befehle.h"
#include "fall_ausgabe.h"

namespace tavo {
namespace cli {

namespace {
// Bounds only a number given with --jobs; without one, befehlValidate takes the count of usable
// processors.
constexpr long kMaxJobs = 256;

// An option that cannot apply to the run the others ask for is a usage
// error rather than silently ignored. (--show-passed and --quiet with JSON
// ask for what JSON does anyway: a line per case, no summary.)
bool pruefeZusammenspiel(const ValidateOptionen& o, std::string* fehler) {
  // When both options are given, the message names only --show-passed.
  if (o.nurStatistik() && (o.bestandene || o.mitFeldern)) {
    *fehler = std::string("--statistics with --quiet prints only the counts: ") +
              (o.bestandene ? "--show-passed" : "--show-fields") + " cannot apply";
    return false;
  }
  // An empty stdinName counts as not given. Otherwise one of the FILE arguments must be exactly
  // "-".
  if (!o.stdinName.empty() &&
      std::find(o.dateien.begin(), o.dateien.end(), "-") == o.dateien.end()) {
    *fehler = "--stdin-filename names standard input, but no FILE is -";
    return false;
  }
  return true;
}

}  // namespace

BefehlEintrag validateBefehl() {
  using O = ValidateOptionen;
  // Each option is tied to the member of ValidateOptionen that its handler fills; befehlValidate
  // then receives the filled struct.
  return Befehl<O>(
             "validate", "FILE...",
             "Validates every case of every case file or transfer file, in file and document\n"
             "order, through the plug-in's validation service. Prints each finding and input\n"
             "error as FILE:LINE: case N, Kz 83 \"label\" = \"value\": KEY NUMBER: message,\n"
             "then a summary. A FILE that is a folder means every *.xml below it; - is\n"
             "standard input. Ctrl-C stops after the cases in flight (exit status 130).\n"
             "\n"
             "Exit status: 0 when every case passed, 1 when a case received findings, 2 on a\n"
             "usage or input error (the rest of the input is still processed).\n")
      .zweck("validate case files through the plug-in and print the findings")
      .option(kFormatOption, format(&O::json))
      .option({"--show-fields", nullptr, nullptr,
               "also list each case's fields as the plug-in left them"},
              schalter(&O::mitFeldern))
      .option({"--show-passed", nullptr, nullptr, "also a line for each case that passed"},
              schalter(&O::bestandene))
      .option(
          {"--quiet", "-q", nullptr, "only findings and errors; with --statistics only the counts"},
          schalter(&O::leise))
      .option({"--statistics", nullptr, nullptr,
               "count findings per message key (JSON: a summary line at the end)"},
              schalter(&O::statistik))
      .option({"--output", "-o", "FILE", "write the results to FILE"}, text(&O::ziel))
      .option({"--stdin-filename", nullptr, "NAME", "what the output calls standard input (-)"},
              text(&O::stdinName))
      .option(kEingabeformatOption, eingabeformat(&O::eingabeformat))
      .option({"--color", nullptr, "auto|always|never",
               "colour findings and errors (auto: on a terminal, without NO_COLOR)"},
              [](O& o, const std::string& wert, std::string* fehler) {
                // Only these exact spellings are taken; any other value leaves o.farbe unchanged
                // and reports an error.
                if (wert == "auto" || wert == "always" || wert == "never") {
                  o.farbe = wert == "auto"     ? O::Farbe::kAuto
                            : wert == "always" ? O::Farbe::kImmer
                                               : O::Farbe::kNie;
                  return true;
                }
                *fehler = "--color is auto, always or never, not '" + nameFuerAnzeige(wert) + "'";
                return false;
              })
      .option({"--arithmetic", nullptr, nullptr,
               "also the host's checks of Kz 83 and of taxes against their bases"},
              schalter(&O::nachrechnung))
      .option({"--jobs", "-j", "N",
               "threads (default: the usable processors); output stays in input order"},
              ganzzahl("--jobs", &O::jobs, 1, kMaxJobs))
      .positionen(1, -1,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    // The files are stored before the joint check, because that check searches
                    // o.dateien for "-".
                    o.dateien = p;
                    return pruefeZusammenspiel(o, fehler);
                  })
      .beispiele(
          "  tavo validate examples/ustva_monat_2011.xml\n"
          "  tavo validate --statistics -q examples/\n"
          "  tavo validate --stdin-filename batch.xml - < examples/ustva_monat_2011.xml\n"
          "  tavo validate --format json --jobs 4 examples/*.xml > results.jsonl\n")
      .laufMitPlugin(befehlValidate);
}

// Points descriptor 1 at the --output file, so that all later writing to standard output lands
// there without knowing of it. It has to run before istFarbig is asked about standard output, or
// auto would judge the old destination. On false, *fehler holds the reason.
bool bereiteAusgabe(const ValidateOptionen& o, std::string* fehler) {
  if (o.ziel.empty() || o.ziel == "-") return true;
  struct stat ziel;
  // A target that does not exist yet cannot be one of the inputs, so a failed stat skips the
  // comparison.
  if (::stat(o.ziel.c_str(), &ziel) == 0) {
    for (const std::string& d : o.dateien) {
      struct stat eingabe;
      // Device and inode together identify a file, so the same file is found under another path, a
      // symbolic link or a hard link. This must happen before the open below, whose O_TRUNC would
      // empty the input.
      if (::stat(d.c_str(), &eingabe) == 0 && eingabe.st_dev == ziel.st_dev &&
          eingabe.st_ino == ziel.st_ino) {
        *fehler = "the output file '" + nameFuerAnzeige(o.ziel) +
                  "' is one of the inputs; it is left as it is";
        return false;
      }
    }
  }
  // Created with mode 0666 less the umask. O_CLOEXEC applies to this descriptor only; the copy
  // that dup2 makes does not inherit it.
  const int fd = ::open(o.ziel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // The order counts: text still buffered is flushed to the old destination before dup2 replaces
  // it, and a failed open stops the chain before fd is used.
  if (fd < 0 || std::fflush(stdout) != 0 || ::dup2(fd, STDOUT_FILENO) < 0) {
    *fehler = "cannot write '" + nameFuerAnzeige(o.ziel) + "': " + std::strerror(errno);
    // fd is negative when the open itself failed, and then there is nothing to close.
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  // The file stays open through descriptor 1 after fd is closed.
  return true;
}

// Asked separately for standard output and standard error: with auto and results sent to a file,
// the findings are plain while errors on a terminal can still be coloured.
bool istFarbig(const ValidateOptionen& o, int fd) {
  // An explicit always or never outranks the terminal and both environment variables.
  if (o.farbe != ValidateOptionen::Farbe::kAuto) return o.farbe == ValidateOptionen::Farbe::kImmer;
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  // An empty NO_COLOR counts as unset, and a missing TERM does not prevent colour; only "dumb"
  // does.
  return ::isatty(fd) == 1 && (noColor == nullptr || *noColor == '\0') &&
         (term == nullptr || std::strcmp(term, "dumb") != 0);
}

// Writes the closing summary, finishes the output and picks the exit status. The checks run by
// rank: failed output, interruption, input errors, findings, success.
int beendeLauf(const ValidateOptionen& o, const Bilanz& bilanz, bool abgebrochen) {
  if (o.json) {
    // Without --statistics a JSON run ends with its last line and has no summary.
    if (o.statistik) schreibeAus(formatiereBilanzJson(bilanz));
  } else if (o.nurStatistik()) {
    schreibeAus(formatiereStatistik(bilanz));
  } else if (!o.leise) {
    schreibeAus(formatiereBilanz(bilanz, o.statistik));
  }
  // Comes after the summary, so that a failure to write it counts too, and outranks even an
  // interruption.
  if (!beendeAusgabe()) return kStatusFehler;
  if (abgebrochen) {
    // If the message cannot be claimed here, none is printed, but the status is still that of an
    // interrupted run.
    if (!beanspruchtAbbruchMeldung()) return kStatusAbgebrochen;
    // Input errors count as handled: 40 validated and 2 with errors give "interrupted after 42
    // cases".
    const long faelle = bilanz.geprueft + bilanz.eingabeFehler;
    meldeFehler("interrupted after " + std::to_string(faelle) + (faelle == 1 ? " case" : " cases"));
    return kStatusAbgebrochen;
  }
  // One input error decides the status even when other cases have findings: 3 with findings and 1
  // error return kStatusFehler.
  if (bilanz.eingabeFehler > 0) return kStatusFehler;
  return bilanz.mitBefunden > 0 ? kStatusBefunde : kStatusOk;
}

}  // namespace cli
}  // namespace tavo
