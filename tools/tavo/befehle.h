#ifndef TAVO_TOOLS_BEFEHLE_H_
#define TAVO_TOOLS_BEFEHLE_H_

// The commands of tavo. Each unit of a command defines its entry (options,
// help, handler, see argumente.h); getBefehle() lists them. A handler writes
// results to standard output and messages to standard error and returns the
// exit status.

#include <string>
#include <vector>

#include "argumente.h"
#include "tavo/sitzung/mitglieder.h"
#include "tavo/tavo_plugin.h"

namespace tavo {
namespace cli {

using tavo::sitzung::Mitglied;
using tavo::sitzung::Mitglieder;
using tavo::sitzung::mitgliederAlsGliederung;
using tavo::sitzung::mitgliederAlsZeile;
using tavo::sitzung::mitgliederAlsZeilen;
using tavo::sitzung::schreibeMitglieder;

// Exit statuses of tavo.
enum Status {
  kStatusOk = 0,             // every case passed; the command did what was asked
  kStatusBefunde = 1,        // findings, a field not found, an attribute without value
  kStatusFehler = 2,         // a usage, input or output error
  kStatusAbgebrochen = 130,  // stopped by SIGINT or SIGTERM
};

// The table, in the order the help lists the commands.
const std::vector<BefehlEintrag>& getBefehle();

BefehlEintrag validateBefehl();
BefehlEintrag infoBefehl();
BefehlEintrag fieldBefehl();
BefehlEintrag formsBefehl();
BefehlEintrag templateBefehl();
BefehlEintrag printBefehl();
BefehlEintrag convertBefehl();
BefehlEintrag attributeBefehl();
BefehlEintrag rulesBefehl();
BefehlEintrag serveBefehl();
BefehlEintrag helpBefehl();

// Where a command takes UNTERFALLART and YEAR as its first two arguments.
struct ArtUndJahr {
  int unterfallart = 0;
  int jahr = 0;
};
bool leseArtUndJahr(const std::vector<std::string>& positionen, ArtUndJahr* ziel,
                    std::string* fehler);

// The plug-in's versions as `info` and --version show them.
Mitglieder getVersionen(const tavo::tavoplugin::TavoPlugin& registrierung);

// --version: tavo's version and the loaded plug-in's versions.
int zeigeVersion(Umgebung& umgebung);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_BEFEHLE_H_
