// tavo serve: the form page and its API on loopback, until interrupted.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "ausgabe.h"
#include "befehle.h"
#include "serve/formular_api.h"
#include "serve/server.h"
#include "tavo/meldungen.h"

extern char** environ;

namespace tavo {
namespace cli {

namespace {

// Opens `adresse` in the person's browser with xdg-open, without a shell.
void oeffneBrowser(const std::string& adresse) {
  const char* const argv[] = {"xdg-open", adresse.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    meldeFehler("cannot start xdg-open; open " + adresse + " yourself");
  }
}

struct ServeOptionen {
  long port = 0;
  bool oeffnen = false;
};

int befehlServe(const ServeOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  // SIGINT and SIGTERM are taken by sigwait below; blocked before any thread
  // starts, so that every thread inherits the mask.
  sigset_t signale;
  sigemptyset(&signale);
  sigaddset(&signale, SIGINT);
  sigaddset(&signale, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signale, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // The page is German, and so are the host's messages it shows.
  tavo::host::setSprache(tavo::host::Sprache::kDeutsch);
  const tavo::serve::FormularApi api(sitzung);
  tavo::serve::Server server(api);
  std::string fehler;
  if (!server.starte(static_cast<int>(o.port), &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  const std::string adresse = "http://127.0.0.1:" + std::to_string(server.getPort()) + "/";
  std::string zeile = "tavo serve: listening on " + adresse;
  if (server.hatIpv6()) zeile += " and http://[::1]:" + std::to_string(server.getPort()) + "/";
  schreibeAus(zeile + " (Ctrl-C stops)\n");
  std::fflush(stdout);
  if (o.oeffnen) {
    signal(SIGCHLD, SIG_IGN);  // the browser opener is not waited for
    oeffneBrowser(adresse);
  }

  int signal = 0;
  sigwait(&signale, &signal);
  server.stoppe();
  server.warte();
  return kStatusOk;
}

}  // namespace

BefehlEintrag serveBefehl() {
  return Befehl<ServeOptionen>(
             "serve", "",
             "Serves a form page on this machine only (127.0.0.1 and ::1): choose a data kind,\n"
             "year and period, fill in the return laid out from the plug-in's print template,\n"
             "and see the findings of the validation service while typing; load and save case\n"
             "files and download the PDF. Prints its address and runs until interrupted.\n")
      .zweck("serve the form page on this machine")
      .option({"--port", nullptr, "N", "listen on port N (default 0: any free port)"},
              ganzzahl("--port", &ServeOptionen::port, 0, 65535))
      .option({"--open", nullptr, nullptr, "open the page in the browser (xdg-open)"},
              schalter(&ServeOptionen::oeffnen))
      .beispiele(
          "  tavo serve --open\n"
          "  tavo serve --port 8058\n")
      .laufMitPlugin(befehlServe);
}

}  // namespace cli
}  // namespace tavo
