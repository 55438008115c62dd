/*
 * Finds and loads the plug-in, then answers questions about what its registration offers for a
 * kind of case and a year. Loading tries one source after another: the given path, the
 * environment, then the standard places. The look-ups walk the list of extensions and pick out the
 * wanted sort by dynamic_cast, so where several fit, the order of registration decides. The
 * pointers they return point into the registration, which keeps ownership and must outlive them.
 */
#include "plugin_zugang.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace tavo {
namespace cli {

using tavo::tavoplugin::TavoPlugin;

namespace {

// The path of the running program, for the search next to it.
std::string programmPfad() {
  char puffer[4096];
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // failure gives the empty text, which ladePlugin hands on as the program path.
  const ssize_t laenge = ::readlink("/proc/self/exe", puffer, sizeof(puffer) - 1);
  if (laenge <= 0) return std::string();
  return std::string(puffer, static_cast<std::size_t>(laenge));
}

// Returns the first extension of type E that lists the kind and year. The first E of all is
// remembered on the way as the fallback: if two extensions list 2008 and 2011, a query for 2011
// gives the second, and one for 2015 gives the first, or null with `nurPassende`.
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
  // A variable that is set but empty counts as unset and lets the search go on.
  if (umgebung != nullptr && *umgebung != '\0') return loader->laden(umgebung, fehler);
  const std::list<std::string> pfade = tavo::host::PluginLoader::standardPfade(programmPfad());
  std::string gesucht;
  for (const std::string& kandidat : pfade) {
    // Only existence is tested here. The first file that exists settles the search: if it fails to
    // load, its error is returned and later candidates are not tried.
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
  // Passes true for an exact match only: validation must not run with a factory registered for
  // another year, so the caller gets the empty text instead.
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
  // A set is sorted and free of duplicates, so the years have no gap exactly when last - first + 1
  // equals their number. 2008 to 2013 gives 6 for 6 entries and is written as a range; {2008,
  // 2010} gives 3 for 2 entries and is listed as "years 2008, 2010".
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

bool pruefeArtUndJahr(const TavoPlugin& registrierung, Dienst dienst, int unterfallart, int jahr,
                      std::string* fehler) {
  using namespace tavo::tavoplugin;
  // Years by kind, gathered from all extensions of the asked service. The sets merge years that
  // several extensions list, and the same map serves both the check and the message.
  std::map<int, std::set<int>> jahre;
  const auto nimm = [&jahre](const ZeitraeumeNachUnterfallart& zeitraeume) {
    for (const auto& paar : zeitraeume) {
      for (const Veranlagungszeitraum& z : paar.second) jahre[paar.first.getCode()].insert(z.getJahr());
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
      // Print templates pair a kind with a single period, not with a list of them, hence the
      // separate loop.
      for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
        jahre[paar.first.getCode()].insert(paar.second.getJahr());
      }
    }
  }
  const auto it = jahre.find(unterfallart);
  if (it != jahre.end() && it->second.count(jahr) != 0) return true;
  // Indexed by the value of `dienst`, so the order must stay that of the enumerators of Dienst.
  static const char* const kDienste[] = {"validation", "field information", "print templates"};
  std::string text = "Unterfallart " + std::to_string(unterfallart) + " and year " +
                     std::to_string(jahr) + " are not supported for " +
                     kDienste[static_cast<int>(dienst)] + "; supported are ";
  // Kinds with the same years are named together.
  std::map<std::set<int>, std::vector<int>> nachJahren;
  // Turns the map round, with the set of years as key. 57 and 58 with 2008 and 2009 each, and 60
  // with 2011, become "Unterfallarten 57 and 58, years 2008 to 2009; Unterfallart 60, year 2011".
  for (const auto& paar : jahre) nachJahren[paar.second].push_back(paar.first);
  if (nachJahren.empty()) text += "none";
  const char* trenner = "";
  for (const auto& gruppe : nachJahren) {
    text += trenner;
    trenner = "; ";
    text += gruppe.second.size() == 1 ? "Unterfallart " : "Unterfallarten ";
    for (std::size_t i = 0; i < gruppe.second.size(); ++i) {
      // The last of several kinds is joined with " and ", those before it with commas: "57, 58 and
      // 59".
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

}  // namespace cli
}  // namespace tavo
