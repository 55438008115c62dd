// tavo: the stand-in host on the command line. Parses the command line,
// loads the plug-in and hands over to the command.

#include <cstdio>
#include <string>

#include "argumente.h"
#include "ausgabe.h"
#include "befehle.h"
#include "plugin_zugang.h"
#include "tavo/fall_leser.h"
#include "tavo/plugin_loader.h"

namespace {

using tavo::cli::Aufruf;

int nutzungsFehler(const std::string& text, const Aufruf& aufruf) {
  tavo::cli::meldeFehler(text);
  const tavo::cli::BefehlBeschreibung* befehl = tavo::cli::findeBefehl(aufruf.befehl);
  if (befehl != nullptr) {
    std::fprintf(stderr, "Usage: tavo [--plugin PATH] %s\nRun 'tavo %s --help' for more.\n",
                 befehl->aufruf, befehl->name);
  } else {
    std::fputs(tavo::cli::getAllgemeineHilfe().c_str(), stderr);
  }
  return tavo::cli::kStatusFehler;
}

}  // namespace

int main(int argc, char** argv) {
  Aufruf aufruf;
  std::string fehler;
  if (!tavo::cli::parseAufruf(argc, argv, &aufruf, &fehler)) return nutzungsFehler(fehler, aufruf);
  if (aufruf.hilfe) {
    const tavo::cli::BefehlBeschreibung* befehl = tavo::cli::findeBefehl(aufruf.befehl);
    std::fputs(befehl != nullptr ? tavo::cli::getBefehlsHilfe(*befehl).c_str()
                                 : tavo::cli::getAllgemeineHilfe().c_str(),
               stdout);
    return tavo::cli::beendeAusgabe() ? tavo::cli::kStatusOk : tavo::cli::kStatusFehler;
  }

  // libxml2 is prepared here, on the main thread, before any worker starts.
  tavo::host::FallLeser::initialisiere();

  tavo::host::PluginLoader plugin;
  if (!tavo::cli::ladePlugin(aufruf.plugin, &plugin, &fehler)) {
    tavo::cli::meldeFehler(fehler);
    return tavo::cli::kStatusFehler;
  }
  const std::string& befehl = aufruf.befehl;
  if (befehl == "validate") return tavo::cli::befehlValidate(aufruf, plugin);
  if (befehl == "info") return tavo::cli::befehlInfo(aufruf, plugin);
  if (befehl == "field") return tavo::cli::befehlField(aufruf, plugin);
  if (befehl == "forms") return tavo::cli::befehlForms(aufruf, plugin);
  if (befehl == "template") return tavo::cli::befehlTemplate(aufruf, plugin);
  if (befehl == "serve") return tavo::cli::befehlServe(aufruf, plugin);
  return tavo::cli::befehlAttribute(aufruf, plugin);
}
