/*
 * Finds the plug-in library, loads it and answers what its registration supports. ladePlugin takes
 * an explicit path, then TAVO_PLUGIN, then the first existing candidate of pluginPfade. The
 * look-ups walk the registered extensions and match them by type, kind and year; pruefeArtUndJahr
 * words the message when nothing fits. ValidierungsDienste::finde builds on them to obtain a
 * validation service once per kind and year, and validiereFall runs one case through such a
 * service.
 */
#include "plugin_zugang.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "tavo/zeichensatz.h"

#ifndef TAVO_PLUGIN_BAUVERZEICHNIS
#define TAVO_PLUGIN_BAUVERZEICHNIS ""
#endif
#ifndef TAVO_HOST_BAUVERZEICHNIS
#define TAVO_HOST_BAUVERZEICHNIS ""
#endif

namespace tavo {
namespace cli {

using tavo::tavoplugin::TavoPlugin;

namespace {

// The path of the running program, for the search next to it.
std::string programmPfad() {
  char puffer[4096];
  const ssize_t laenge = ::readlink("/proc/self/exe", puffer, sizeof(puffer) - 1);
  if (laenge <= 0) return std::string();
  // readlink adds no terminating zero, so the returned length has to bound the string.
  return std::string(puffer, static_cast<std::size_t>(laenge));
}

constexpr char kPluginDatei[] = "libplausa.so";
constexpr char kHostDatei[] = "libtavohost.so";

// Everything before the last slash: "/opt/tavo/bin/tavo" gives "/opt/tavo/bin" and "/tavo" gives
// "/". A bare "tavo" gives the empty text, which the callers take as no directory known.
std::string verzeichnisVon(const std::string& pfad) {
  const auto schraeg = pfad.rfind('/');
  if (schraeg == std::string::npos) return std::string();
  return schraeg == 0 ? std::string("/") : pfad.substr(0, schraeg);
}

// The root already ends in a slash, so it gets no second one: "/" gives "/libplausa.so".
std::string dateiIn(const std::string& verzeichnis, const char* datei) {
  return verzeichnis == "/" ? verzeichnis + datei : verzeichnis + "/" + datei;
}

// The directory the loaded host library came from, asked of the dynamic
// loader by its soname (no new reference is kept).
std::string hostBibliothekVerzeichnis() {
  // RTLD_NOLOAD yields a handle only when the library is already in the process, so asking never
  // loads a copy.
  void* handle = dlopen(kHostDatei, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return std::string();
  std::string verzeichnis;
  struct link_map* karte = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &karte) == 0 && karte != nullptr &&
      karte->l_name != nullptr) {
    verzeichnis = verzeichnisVon(karte->l_name);
  }
  // Even with RTLD_NOLOAD the handle counts as a reference, which is given back here, after the
  // directory has been copied out of the link map.
  dlclose(handle);
  return verzeichnis;
}

// Whether two paths name the same existing directory.
bool gleichesVerzeichnis(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  // Device and inode are compared instead of the spelling, so a symbolic link or a ".." in one
  // path does not hide that both are the same directory.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The directory of the running program: from its path when that names one,
// else (a program found through PATH) from /proc/self/exe.
std::string programmVerzeichnis(const std::string& programmPfad) {
  std::string verzeichnis = verzeichnisVon(programmPfad);
  if (!verzeichnis.empty()) return verzeichnis;
  std::vector<char> puffer(4096);
  const ssize_t laenge = readlink("/proc/self/exe", puffer.data(), puffer.size());
  // A result that fills the buffer may have been cut off, so it counts as unknown and not as a
  // shorter path.
  if (laenge <= 0 || static_cast<std::size_t>(laenge) >= puffer.size()) return std::string();
  return verzeichnisVon(std::string(puffer.data(), static_cast<std::size_t>(laenge)));
}

// The first extension of type E, in registration order, that lists the kind and year. Without one,
// the result is null if `nurPassende` is set, else the first extension of that type, whatever
// years it lists. The pointer belongs to the registration and is valid only as long as that is.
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

std::list<std::string> pluginPfade(const std::string& programmPfad) {
  std::list<std::string> pfade;
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  // ladePlugin deals with a set TAVO_PLUGIN before it asks for this list, so there this entry is
  // absent; it matters to other callers, who see the full order.
  if (umgebung != nullptr && *umgebung != '\0') pfade.push_back(umgebung);
  const std::string verzeichnis = programmVerzeichnis(programmPfad);
  if (!verzeichnis.empty()) {
    pfade.push_back(dateiIn(verzeichnis, kPluginDatei));
    pfade.push_back(dateiIn(verzeichnis, "../lib/libplausa.so"));
  }
  // Installed side by side with the host library, whatever the library folder
  // is called.
  const std::string hostVerzeichnis = hostBibliothekVerzeichnis();
  if (!hostVerzeichnis.empty()) pfade.push_back(dateiIn(hostVerzeichnis, kPluginDatei));
  // The build tree's plug-in, only for the build tree's own host library: an
  // installed copy must not quietly fall back to it.
  const std::string bauVerzeichnis = TAVO_PLUGIN_BAUVERZEICHNIS;
  // The host library's real location decides, not the compiled-in path alone: both directories
  // must be known and the loaded library must lie in the build tree.
  if (!bauVerzeichnis.empty() && !hostVerzeichnis.empty() &&
      gleichesVerzeichnis(hostVerzeichnis, TAVO_HOST_BAUVERZEICHNIS)) {
    pfade.push_back(dateiIn(bauVerzeichnis, kPluginDatei));
  }
  return pfade;
}

bool ladePlugin(const std::string& pfad, tavo::host::PluginLoader* loader, std::string* fehler) {
  if (!pfad.empty()) return loader->laden(pfad, fehler);
  // A plug-in named by the environment is used or fails; no other one
  // stands in for it silently.
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  if (umgebung != nullptr && *umgebung != '\0') return loader->laden(umgebung, fehler);
  // programmPfad is absolute when it succeeds, so the directory comes straight from it; an empty
  // result makes programmVerzeichnis ask the system again.
  const std::list<std::string> pfade = pluginPfade(programmPfad());
  std::string gesucht;
  for (const std::string& kandidat : pfade) {
    // The first file that exists decides. If it cannot be loaded, that failure is returned and
    // later candidates are not tried, so a broken plug-in is not masked by another one.
    if (::access(kandidat.c_str(), F_OK) == 0) return loader->laden(kandidat, fehler);
    gesucht += "\n  " + kandidat;
  }
  *fehler =
      "the plug-in was not found; give it with --plugin PATH or TAVO_PLUGIN. Looked for:" + gesucht;
  return false;
}

bool listetJahr(const tavo::tavoplugin::ZeitraeumeNachUnterfallart& zeitraeume, int unterfallart,
                int jahr) {
  // An unlisted kind is no error here, just a plain false.
  const auto it = zeitraeume.find(Unterfallart(unterfallart));
  if (it == zeitraeume.end()) return false;
  for (const Veranlagungszeitraum& z : it->second) {
    if (z.getJahr() == jahr) return true;
  }
  return false;
}

std::string findeValidierungsFabrik(const TavoPlugin& registrierung, int unterfallart, int jahr) {
  // Only an exact match will do: another year's factory must not validate this case, hence `true`
  // for nurPassende.
  const auto* e = findeErste<tavo::tavoplugin::TaVoValidierungsServiceErweiterung>(
      registrierung, unterfallart, jahr, true);
  return e == nullptr ? std::string() : e->getServiceFactoryName();
}

const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung* findeFeldInfo(
    const TavoPlugin& registrierung, int unterfallart, int jahr) {
  return findeErste<tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung>(
      registrierung, unterfallart, jahr, false);
}

namespace {

// "2008 to 2013", or the years one by one where some are missing.
std::string jahreText(const std::set<int>& jahre) {
  if (jahre.empty()) return "no year";
  // A set is sorted and has no duplicates, so the years are without a gap exactly when last minus
  // first plus one equals their count: 2013 - 2008 + 1 = 6 for six years. With 2008, 2009 and 2011
  // it is 4 against 3, and the years are listed singly.
  if (*jahre.rbegin() - *jahre.begin() + 1 == static_cast<int>(jahre.size())) {
    return jahre.size() == 1 ? "year " + std::to_string(*jahre.begin())
                             : "years " + std::to_string(*jahre.begin()) + " to " +
                                   std::to_string(*jahre.rbegin());
  }
  std::string text = "years";
  const char* trenner = " ";
  for (const int j : jahre) {
    text += trenner + std::to_string(j);
    trenner = ", ";
  }
  return text;
}

}  // namespace

// Gathers the years of each kind from all extensions of the service asked for, then looks up the
// pair. `fehler` is written only when the result is false.
bool pruefeArtUndJahr(const TavoPlugin& registrierung, Dienst dienst, int unterfallart, int jahr,
                      std::string* fehler) {
  using namespace tavo::tavoplugin;
  std::map<int, std::set<int>> jahre;
  // Merges into the sets, so several extensions for one kind add up and a year listed twice counts
  // once.
  const auto nimm = [&jahre](const ZeitraeumeNachUnterfallart& zeitraeume) {
    for (const auto& paar : zeitraeume) {
      for (const Veranlagungszeitraum& z : paar.second)
        jahre[paar.first.getCode()].insert(z.getJahr());
    }
  };
  for (const auto& e : registrierung.getErweiterungen()) {
    if (dienst == Dienst::kValidierung) {
      if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(e.get())) {
        nimm(v->getZeitraeume());
      }
    } else if (dienst == Dienst::kFeldInfo) {
      if (const auto* f = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung*>(e.get())) {
        nimm(f->getZeitraeume());
      }
    } else if (const auto* d = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(e.get())) {
      // Print templates pair a kind with one period each, not with a list, so `nimm` does not fit.
      for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
        jahre[paar.first.getCode()].insert(paar.second.getJahr());
      }
    }
  }
  const auto it = jahre.find(unterfallart);
  if (it != jahre.end() && it->second.count(jahr) != 0) return true;
  // Indexed by the value of Dienst, so the order must follow the enum; a new service needs its
  // text here too.
  static const char* const kDienste[] = {"validation", "field information", "print templates"};
  std::string text = "Unterfallart " + std::to_string(unterfallart) + " and year " +
                     std::to_string(jahr) + " are not supported for " +
                     kDienste[static_cast<int>(dienst)] + "; supported are ";
  // Kinds with the same years are named together.
  std::map<std::set<int>, std::vector<int>> nachJahren;
  // The set of years is the key: if 57 and 58 both have 2008 to 2013, they share one group and
  // read "Unterfallarten 57 and 58, years 2008 to 2013".
  for (const auto& paar : jahre) nachJahren[paar.second].push_back(paar.first);
  if (nachJahren.empty()) text += "none";
  const char* trenner = "";
  for (const auto& gruppe : nachJahren) {
    text += trenner;
    trenner = "; ";
    text += gruppe.second.size() == 1 ? "Unterfallart " : "Unterfallarten ";
    for (std::size_t i = 0; i < gruppe.second.size(); ++i) {
      // The last kind is joined with "and", the ones before it with commas: "57, 58 and 59".
      if (i > 0) text += i + 1 == gruppe.second.size() ? " and " : ", ";
      text += std::to_string(gruppe.second[i]);
    }
    text += ", " + jahreText(gruppe.first);
  }
  *fehler = text;
  return false;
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

// Resolves each kind and year once. Failures are stored with their message as well, so a run of
// cases of an unsupported year gets the same answer without asking the plug-in again. Success
// shows in the returned pointer, not in `fehler`, which a stored success leaves untouched.
tavo::tavoplugin::iface::IValidierungsService* ValidierungsDienste::finde(int unterfallart,
                                                                          int jahr,
                                                                          std::string* fehler) {
  using tavo::tavoplugin::iface::IValidierungsService;
  const std::pair<int, int> schluessel(unterfallart, jahr);
  const auto it = ziele_.find(schluessel);
  if (it != ziele_.end()) {
    if (it->second.service == nullptr) *fehler = it->second.fehler;
    return it->second.service;
  }
  IValidierungsService* service = nullptr;
  std::string text;
  const std::string fabrik =
      findeValidierungsFabrik(plugin_.getRegistrierung(), unterfallart, jahr);
  if (fabrik.empty()) {
    // Called for its message only; the result is known, as no factory was found.
    pruefeArtUndJahr(plugin_.getRegistrierung(), Dienst::kValidierung, unterfallart, jahr, &text);
  } else {
    std::string grund;
    tavo::tavoplugin::iface::IService* s = plugin_.erzeugeService(fabrik, &grund);
    // A null from erzeugeService stays null through the cast and keeps its own reason; only a
    // service of another type gets the reason below.
    service = dynamic_cast<IValidierungsService*>(s);
    if (s != nullptr && service == nullptr) grund = "'" + fabrik + "' gave no validation service";
    if (service == nullptr) text = "the validation service cannot be obtained: " + grund;
  }
  ziele_[schluessel] = Ziel{service, text};
  *fehler = text;
  return service;
}

// The return value says whether the validation ran to its end, not whether the case is valid: that
// is in `ergebnis`, which stays unset when an exception ends the call.
bool validiereFall(tavo::tavoplugin::iface::IValidierungsService* service,
                   tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, PruefErgebnis* befunde,
                   int* ergebnis, std::string* fehler) {
  // The findings must know their case before validate is handed both.
  befunde->setSteuerFall(fall);
  try {
    *ergebnis =
        service->validate(fall, fall.getUnterfallart(), 0, *befunde, std::string(), nullptr);
    return true;
  } catch (const std::exception& ex) {
    *fehler = "the validation failed: " + tavo::host::latin9ToUtf8(ex.what());
  } catch (...) {
    *fehler = "the validation failed with an unknown exception";
  }
  return false;
}

}  // namespace cli
}  // namespace tavo
