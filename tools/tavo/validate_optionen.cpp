// The command-table entry of `tavo validate`: its options and help.

#include "validate_optionen.h"

#include "befehle.h"

namespace tavo {
namespace cli {

namespace {
constexpr long kMaxJobs = 256;
}  // namespace

BefehlEintrag validateBefehl() {
  using O = ValidateOptionen;
  return Befehl<O>("validate", "FILE...",
                   "Validates every case of every case file, in file and document order, through\n"
                   "the plug-in's validation service.\n"
                   "\n"
                   "Exit status: 0 when every case passed, 1 when a case received findings, 2 on a\n"
                   "usage or input error (the rest of the input is still processed).\n")
      .option(kFormatOption, format(&O::json))
      .option({"--show-fields", nullptr, nullptr,
               "also list each case's fields as the plug-in left them"},
              schalter(&O::mitFeldern))
      .option({"--jobs", "-j", "N",
               "threads (default: the usable processors); output stays in input order"},
              ganzzahl("--jobs", &O::jobs, 1, kMaxJobs))
      .positionen(1, -1,
                  [](O& o, const std::vector<std::string>& p, std::string*) {
                    o.dateien = p;
                    return true;
                  })
      .beispiele("  tavo validate examples/ustva_monat_2011.xml\n"
                 "  tavo validate --format json --jobs 4 cases/*.xml > results.jsonl\n")
      .laufMitPlugin(befehlValidate);
}

}  // namespace cli
}  // namespace tavo
