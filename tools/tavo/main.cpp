// tavo: the stand-in host on the command line. Parses the command line
// against the command table and runs the command.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "argumente.h"
#include "ausgabe.h"
#include "befehle.h"
#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"

int main(int argc, char** argv) {
  using namespace tavo::cli;
  const std::vector<BefehlEintrag>& befehle = getBefehle();
  Aufruf aufruf;
  std::string fehler;
  if (!parseAufruf(argc, argv, befehle, &aufruf, &fehler)) {
    meldeFehler(fehler);
    if (aufruf.befehl != nullptr) {
      std::fprintf(stderr, "Usage: %s\nRun 'tavo help %s' for more.\n",
                   getNutzung(*aufruf.befehl).c_str(), aufruf.befehl->name.c_str());
    } else {
      std::fputs("Run 'tavo help' for the commands.\n", stderr);
    }
    return kStatusFehler;
  }
  if (aufruf.hilfe) {
    schreibeAus(aufruf.befehl != nullptr ? getBefehlsHilfe(*aufruf.befehl)
                                         : getAllgemeineHilfe(befehle));
    return beendeAusgabe() ? kStatusOk : kStatusFehler;
  }

  tavo::host::setSprache(waehleSprache(aufruf.sprache, std::getenv("LC_ALL"),
                                       std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  // libxml2 is prepared here, on the main thread, before any worker starts.
  tavo::host::FallLeser::initialisiere();
  Umgebung umgebung(aufruf.plugin);
  if (aufruf.version) return zeigeVersion(umgebung);
  return aufruf.ausfuehrung(umgebung);
}
