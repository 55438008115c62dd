#include "plugin_zugang.h"

#include <unistd.h>

#include <cstdlib>

namespace tavo {
namespace cli {

using tavo::tavoplugin::TavoPlugin;

namespace {

// The path of the running program, for the search next to it.
std::string programmPfad() {
  char puffer[4096];
  const ssize_t laenge = ::readlink("/proc/self/exe", puffer, sizeof(puffer) - 1);
  if (laenge <= 0) return std::string();
  return std::string(puffer, static_cast<std::size_t>(laenge));
}

template <typename E>
const E* findeErste(const TavoPlugin& registrierung, int unterfallart, int jahr, bool nurPassende) {
  const E* erste = nullptr;
  for (const auto& e : registrierung.getErweiterungen()) {
    const E* passend = dynamic_cast<const E*>(e.get());
    if (passend == nullptr) continue;
    if (erste == nullptr) erste = passend;
    if (listetJahr(passend->getZeitraeume(), unterfallart, jahr)) return passend;
  }
  return nurPassende ? nullptr : erste;
}

}  // namespace

bool ladePlugin(const std::string& pfad, tavo::host::PluginLoader* loader, std::string* fehler) {
  if (!pfad.empty()) return loader->laden(pfad, fehler);
  // A plug-in named by the environment is used or fails; no other one
  // stands in for it silently.
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  if (umgebung != nullptr && *umgebung != '\0') return loader->laden(umgebung, fehler);
  const std::list<std::string> pfade = tavo::host::PluginLoader::standardPfade(programmPfad());
  std::string gesucht;
  for (const std::string& kandidat : pfade) {
    if (::access(kandidat.c_str(), F_OK) == 0) return loader->laden(kandidat, fehler);
    gesucht += "\n  " + kandidat;
  }
  *fehler =
      "the plug-in was not found; give it with --plugin PATH or TAVO_PLUGIN. Looked for:" + gesucht;
  return false;
}

bool listetJahr(const tavo::tavoplugin::ZeitraeumeNachUnterfallart& zeitraeume, int unterfallart,
                int jahr) {
  const auto it = zeitraeume.find(Unterfallart(unterfallart));
  if (it == zeitraeume.end()) return false;
  for (const Veranlagungszeitraum& z : it->second) {
    if (z.getJahr() == jahr) return true;
  }
  return false;
}

std::string findeValidierungsFabrik(const TavoPlugin& registrierung, int unterfallart, int jahr) {
  const auto* e = findeErste<tavo::tavoplugin::TaVoValidierungsServiceErweiterung>(
      registrierung, unterfallart, jahr, true);
  return e == nullptr ? std::string() : e->getServiceFactoryName();
}

const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung* findeFeldInfo(
    const TavoPlugin& registrierung, int unterfallart, int jahr) {
  return findeErste<tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung>(
      registrierung, unterfallart, jahr, false);
}

const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung* findeVerarbeitungsinformation(
    const TavoPlugin& registrierung) {
  for (const auto& e : registrierung.getErweiterungen()) {
    const auto* v =
        dynamic_cast<const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung*>(e.get());
    if (v != nullptr) return v;
  }
  return nullptr;
}

}  // namespace cli
}  // namespace tavo
