/*
 * Locates and loads the plug-in, works out who answers for a kind and year, and runs the
 * validation. lade comes first, since the look-ups read the loaded plug-in's registration.
 * findeZiel picks the plug-in's service or the host's own rules, and pruefe turns either one's
 * answer into an Ergebnis. Targets, field-information services and form layouts are kept in three
 * maps under one shared mutex, failures included. Nothing here erases an entry, so references and
 * pointers handed out stay usable as long as the session lives.
 */
#include "tavo/sitzung.h"

#include <dlfcn.h>
#include <libxml/parser.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <set>

#include "tavo/erweiterung.h"
#include "tavo/meldungen.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/regeln/jahres_tabelle.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/tavo_plugin.h"
#include "tavo/zeichensatz.h"

#ifndef TAVO_PLUGIN_BAUVERZEICHNIS
#define TAVO_PLUGIN_BAUVERZEICHNIS ""
#endif
#ifndef TAVO_HOST_BAUVERZEICHNIS
#define TAVO_HOST_BAUVERZEICHNIS ""
#endif

namespace tavo {
namespace sitzung {

using tavo::tavoplugin::TavoPlugin;
using tavo::tavoplugin::iface::IFeldInfoDatenService;
using tavo::tavoplugin::iface::IValidierungsService;

namespace {

constexpr char kPluginDatei[] = "libplausa.so";
constexpr char kHostDatei[] = "libtavohost.so";

// "/usr/lib/a.so" gives "/usr/lib" and "/a.so" gives "/". A bare "a.so" gives an empty string,
// which callers read as "directory unknown".
std::string verzeichnisVon(const std::string& pfad) {
  const auto schraeg = pfad.rfind('/');
  if (schraeg == std::string::npos) return std::string();
  return schraeg == 0 ? std::string("/") : pfad.substr(0, schraeg);
}

// The root already ends in a slash; without the special case it would give a doubled one.
std::string dateiIn(const std::string& verzeichnis, const char* datei) {
  return verzeichnis == "/" ? verzeichnis + datei : verzeichnis + "/" + datei;
}

// The path of the running program.
std::string eigenerProgrammPfad() {
  char puffer[4096];
  const ssize_t laenge = ::readlink("/proc/self/exe", puffer, sizeof(puffer));
  // readlink neither terminates the text nor reports truncation. A result that fills the buffer
  // may be cut short, so it counts as a failure, and the length is passed on explicitly.
  if (laenge <= 0 || static_cast<std::size_t>(laenge) >= sizeof(puffer)) return std::string();
  return std::string(puffer, static_cast<std::size_t>(laenge));
}

// The directory the loaded host library came from, asked of the dynamic
// loader by its soname (no new reference is kept).
std::string hostBibliothekVerzeichnis() {
  // RTLD_NOLOAD only finds a library that is already in the process; null therefore means the host
  // code was not loaded under this name. A handle that is found still counts as a reference, hence
  // the dlclose below.
  void* handle = dlopen(kHostDatei, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return std::string();
  std::string verzeichnis;
  struct link_map* karte = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &karte) == 0 && karte != nullptr &&
      karte->l_name != nullptr) {
    // l_name belongs to the loader, so the directory is copied out before the handle is given
    // back.
    verzeichnis = verzeichnisVon(karte->l_name);
  }
  dlclose(handle);
  return verzeichnis;
}

// Whether two paths name the same existing directory.
bool gleichesVerzeichnis(const std::string& a, const std::string& b) {
  // Compares device and inode instead of the spelling, so symbolic links and "." parts do not
  // matter. A path that cannot be read matches nothing, not even itself.
  struct stat sa;
  struct stat sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Whether the registration lists the kind with a period of that year.
bool listetJahr(const tavo::tavoplugin::ZeitraeumeNachUnterfallart& zeitraeume, int unterfallart,
                int jahr) {
  const auto it = zeitraeume.find(Unterfallart(unterfallart));
  if (it == zeitraeume.end()) return false;
  for (const Veranlagungszeitraum& z : it->second) {
    if (z.getJahr() == jahr) return true;
  }
  return false;
}

// The first extension of type E that lists the kind and year; else, unless
// `nurPassende`, the first of that type (so that its service answers for
// other years itself); null when there is none.
template <typename E>
const E* findeErste(const TavoPlugin& registrierung, int unterfallart, int jahr, bool nurPassende) {
  // Registration order decides: the first extension that lists the year ends the search, even if
  // an earlier one of the type did not. That earlier one is only remembered as the fallback.
  const E* erste = nullptr;
  for (const auto& e : registrierung.getErweiterungen()) {
    const E* passend = dynamic_cast<const E*>(e.get());
    if (passend == nullptr) continue;
    if (erste == nullptr) erste = passend;
    if (listetJahr(passend->getZeitraeume(), unterfallart, jahr)) return passend;
  }
  return nurPassende ? nullptr : erste;
}

// "57, 58 and 59": the items with the last joined by the language's "and".
std::string listenText(const std::vector<int>& zahlen) {
  std::string text;
  // Stops before the last item, which is joined separately: 57, 58, 59 collects "57, 58" and then
  // adds 59 through kUndLetztes. Written as i + 1 < size because size - 1 would wrap around for an
  // empty list.
  for (std::size_t i = 0; i + 1 < zahlen.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(zahlen[i]);
  }
  if (zahlen.size() < 2) return zahlen.empty() ? text : std::to_string(zahlen.front());
  return tavo::host::formatMeldung(tavo::host::Meldung::kUndLetztes,
                                   {text, std::to_string(zahlen.back())});
}

// "years 2008 to 2013", or the years one by one where some are missing.
std::string jahreText(const std::vector<int>& jahre) {
  using tavo::host::formatMeldung;
  using tavo::host::Meldung;
  if (jahre.empty()) return formatMeldung(Meldung::kKeinJahr);
  // Relies on ascending years without duplicates. 2008 to 2013 spans 6 and has 6 entries, so it is
  // a range; 2008 and 2010 span 3 with 2 entries and are listed singly. Callers get this order
  // from a set or a counting loop.
  if (jahre.back() - jahre.front() + 1 == static_cast<int>(jahre.size())) {
    return jahre.size() == 1 ? formatMeldung(Meldung::kEinJahr, {std::to_string(jahre.front())})
                             : formatMeldung(Meldung::kJahreVonBis, {std::to_string(jahre.front()),
                                                                     std::to_string(jahre.back())});
  }
  std::string text;
  for (const int j : jahre) {
    if (!text.empty()) text += ", ";
    text += std::to_string(j);
  }
  return formatMeldung(Meldung::kJahreListe, {text});
}

// "Unterfallarten 57 and 58, years 2008 to 2013"
std::string gruppenText(const std::vector<int>& arten, const std::vector<int>& jahre) {
  return (arten.size() == 1 ? "Unterfallart " : "Unterfallarten ") + listenText(arten) + ", " +
         jahreText(jahre);
}

}  // namespace

const char* getQuellenName(Quelle quelle) {
  switch (quelle) {
    case Quelle::kPlugin: return "plugin";
    case Quelle::kHost: return "host";
    case Quelle::kKeine: break;
  }
  return "";
}

// Both sources are judged by one rule: a result that never ran fails by its status, the plug-in's
// by its code and errors, the host's by its findings. A recomputation counts only if there is one.
bool Ergebnis::isBestanden() const {
  return status == Status::kOk && code == 0 && !befunde.hatFehler() && hostBefunde.empty() &&
         (!nachrechnung || nachrechnung->befunde.empty());
}

// Lists candidates in the order they are to be tried, without checking that they exist. The same
// file may appear twice under different spellings.
std::vector<std::string> getPluginPfade(const std::string& programmPfad) {
  std::vector<std::string> pfade;
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  // A variable that is set but empty counts as unset, here as in lade.
  if (umgebung != nullptr && *umgebung != '\0') pfade.push_back(umgebung);
  // A program found through PATH: its directory comes from the process.
  std::string verzeichnis = verzeichnisVon(programmPfad);
  if (verzeichnis.empty()) verzeichnis = verzeichnisVon(eigenerProgrammPfad());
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
  // Without a known host directory there is nothing to compare with, so the build tree's plug-in
  // is left out.
  if (!bauVerzeichnis.empty() && !hostVerzeichnis.empty() &&
      gleichesVerzeichnis(hostVerzeichnis, TAVO_HOST_BAUVERZEICHNIS)) {
    pfade.push_back(dateiIn(bauVerzeichnis, kPluginDatei));
  }
  return pfade;
}

// Constructor and destructor are defined where FormularAufbau is a complete type, which destroying
// the layouts held in aufbauten_ requires.
Sitzung::Sitzung() = default;
Sitzung::~Sitzung() = default;

// An explicit path beats the environment, which beats the search. `fehler` must not be null, as a
// fruitless search writes to it.
bool Sitzung::lade(const std::string& pfad, std::string* fehler) {
  // The layouts are read from templates on any thread: libxml2 sets itself
  // up here, on one thread, first (only the parser's own set-up; the
  // process's entity loader stays its host's).
  xmlInitParser();
  if (!pfad.empty()) return plugin_.laden(pfad, fehler);
  // A plug-in named by the environment is used or fails; no other one
  // stands in for it silently.
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  if (umgebung != nullptr && *umgebung != '\0') return plugin_.laden(umgebung, fehler);
  std::string gesucht;
  for (const std::string& kandidat : getPluginPfade(eigenerProgrammPfad())) {
    // Existence alone decides. The first file found is loaded, and if that fails its error is
    // returned; later candidates are not tried, so a broken plug-in is not hidden by another one.
    if (::access(kandidat.c_str(), F_OK) == 0) return plugin_.laden(kandidat, fehler);
    gesucht += "\n  " + kandidat;
  }
  *fehler =
      "the plug-in was not found; give it with --plugin PATH or TAVO_PLUGIN. Looked for:" + gesucht;
  return false;
}

std::map<int, std::vector<int>> Sitzung::getAbdeckung(Dienst dienst) const {
  using namespace tavo::tavoplugin;
  // Several extensions may list the same kind and year; the set drops the duplicates and sorts the
  // years.
  std::map<int, std::set<int>> jahre;
  const auto nimm = [&jahre](const ZeitraeumeNachUnterfallart& zeitraeume) {
    for (const auto& paar : zeitraeume) {
      for (const Veranlagungszeitraum& z : paar.second)
        jahre[paar.first.getCode()].insert(z.getJahr());
    }
  };
  // The plug-in: what its registration lists. The host's own rules, once
  // there, add the kinds and years they cover for validation here.
  for (const auto& e : plugin_.getRegistrierung().getErweiterungen()) {
    if (dienst == Dienst::kValidierung) {
      if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(e.get())) {
        nimm(v->getZeitraeume());
      }
    } else if (dienst == Dienst::kFeldInfo) {
      if (const auto* f = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung*>(e.get())) {
        nimm(f->getZeitraeume());
      }
    } else if (const auto* d = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(e.get())) {
      // Print templates are registered with one period per entry, not with a list of periods as
      // the other two services are, so `nimm` does not fit here.
      for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
        jahre[paar.first.getCode()].insert(paar.second.getJahr());
      }
    }
  }
  // Copied from the sets, so each list is ascending; the binary search in isUnterstuetzt and the
  // range test in jahreText depend on that.
  std::map<int, std::vector<int>> abdeckung;
  for (const auto& paar : jahre) {
    abdeckung[paar.first].assign(paar.second.begin(), paar.second.end());
  }
  return abdeckung;
}

// Judges by the plug-in's registration alone, so a year that only the host's rules cover is
// refused here; findeZiel asks those rules before it comes to this. `fehler` is written only on
// refusal and must not be null. Takes no lock, which lets findeZiel and findeFeldInfo call it
// while they hold mutex_.
bool Sitzung::isUnterstuetzt(Dienst dienst, int unterfallart, int jahr, std::string* fehler) const {
  const std::map<int, std::vector<int>> jahre = getAbdeckung(dienst);
  const auto it = jahre.find(unterfallart);
  if (it != jahre.end() && std::binary_search(it->second.begin(), it->second.end(), jahr)) {
    return true;
  }
  using tavo::host::formatMeldung;
  using tavo::host::Meldung;
  // Indexed by the value of Dienst below, so the order here must follow that of the enumerators.
  static const Meldung kDienste[] = {Meldung::kFuerPruefung, Meldung::kFuerFeldInfo,
                                     Meldung::kFuerDruckvorlagen};
  // Kinds with the same years are named together.
  std::map<std::vector<int>, std::vector<int>> nachJahren;
  // Turns the map round, with the list of years as key: if 57 and 58 both have 2008 to 2013, they
  // share one entry and are named once.
  for (const auto& paar : jahre) nachJahren[paar.second].push_back(paar.first);
  std::string abgedeckt = nachJahren.empty() ? formatMeldung(Meldung::kNichtsAbgedeckt) : "";
  for (const auto& gruppe : nachJahren) {
    if (!abgedeckt.empty()) abgedeckt += "; ";
    abgedeckt += gruppenText(gruppe.second, gruppe.first);
  }
  // The host's own rules check the years after the plug-in's.
  if (dienst == Dienst::kValidierung) {
    std::vector<int> hostJahre;
    for (int j = tavo::regeln::kErstesHostJahr; j <= tavo::regeln::kLetztesHostJahr; ++j) {
      hostJahre.push_back(j);
    }
    // The years come from the constants, but the kinds 57 and 58 are spelled out, while findeZiel
    // asks deckt. If the host's rules take on another kind, this text has to follow.
    abgedeckt = formatMeldung(Meldung::kRegelnDesPlugins, {abgedeckt}) + "; " +
                formatMeldung(Meldung::kRegelnDesHosts, {gruppenText({57, 58}, hostJahre)});
  }
  const std::string text =
      formatMeldung(Meldung::kNichtUnterstuetztFuer,
                    {std::to_string(unterfallart), std::to_string(jahr),
                     formatMeldung(kDienste[static_cast<int>(dienst)]), abgedeckt});
  *fehler = text;
  return false;
}

// Only what the registration lists for validation, in ascending order; an unknown kind gives an
// empty list, not an error.
std::vector<int> Sitzung::getJahre(int unterfallart) const {
  const std::map<int, std::vector<int>> jahre = getAbdeckung(Dienst::kValidierung);
  const auto it = jahre.find(unterfallart);
  return it == jahre.end() ? std::vector<int>() : it->second;
}

// Resolved once per kind and year, then served from the map under the shared lock, so that
// parallel checks do not hold each other up.
const Ziel& Sitzung::findeZiel(int unterfallart, int jahr) const {
  const auto schluessel = std::make_pair(unterfallart, jahr);
  {
    std::shared_lock<std::shared_mutex> lesen(mutex_);
    const auto it = ziele_.find(schluessel);
    if (it != ziele_.end()) return it->second;
  }
  std::unique_lock<std::shared_mutex> sperre(mutex_);
  // Looks again, because a shared lock cannot be upgraded and another thread may have filled the
  // entry between the two locks. The exclusive lock is then held until the entry is stored, so a
  // service is requested once per key.
  const auto it = ziele_.find(schluessel);
  if (it != ziele_.end()) return it->second;
  Ziel ziel;
  // Only an extension that lists the year will do; there is no fallback to the first one, as that
  // would keep the host's rules from ever taking over. Where both cover a year, the plug-in wins.
  const auto* erweiterung = findeErste<tavo::tavoplugin::TaVoValidierungsServiceErweiterung>(
      plugin_.getRegistrierung(), unterfallart, jahr, true);
  if (erweiterung == nullptr && tavo::regeln::deckt(unterfallart, jahr)) {
    ziel.status = Status::kOk;
    ziel.quelle = Quelle::kHost;
  } else if (erweiterung == nullptr) {
    ziel.status = Status::kNichtUnterstuetzt;
    // Called for its message; the answer is already known.
    isUnterstuetzt(Dienst::kValidierung, unterfallart, jahr, &ziel.fehler);
  } else {
    // The plug-in's singleton: kept, never deleted.
    const std::string& fabrik = erweiterung->getServiceFactoryName();
    std::string grund;
    tavo::tavoplugin::iface::IService* s = plugin_.erzeugeService(fabrik, &grund);
    // A null service stays null through the cast and keeps the loader's reason. A service of
    // another type gets its own message below, since the loader saw no error.
    ziel.validierung = dynamic_cast<IValidierungsService*>(s);
    if (ziel.validierung != nullptr) {
      ziel.status = Status::kOk;
      ziel.quelle = Quelle::kPlugin;
    } else {
      if (s != nullptr) grund = "'" + fabrik + "' gave no validation service";
      ziel.status = Status::kKeinDienst;
      ziel.fehler = "the validation service cannot be obtained: " + grund;
    }
  }
  // Failures are stored too: later calls get the same message without asking the plug-in again.
  return ziele_.emplace(schluessel, std::move(ziel)).first->second;
}

Ergebnis Sitzung::pruefe(tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                         const Optionen& optionen) const {
  return pruefe(
      findeZiel(fall.getUnterfallart().getCode(), fall.getVeranlagungszeitraum().getJahr()), fall,
      optionen);
}

// For callers that check many cases of one kind and year and have resolved the target already. The
// target must match the case, as this is not checked here.
Ergebnis Sitzung::pruefe(const Ziel& ziel, tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                         const Optionen& optionen) const {
  Ergebnis ergebnis;
  ergebnis.quelle = ziel.quelle;
  if (ziel.status != Status::kOk) {
    ergebnis.status = ziel.status;
    ergebnis.fehler = ziel.fehler;
    return ergebnis;
  }
  // The findings need their case before the validation adds to them.
  ergebnis.befunde.setSteuerFall(fall);
  if (ziel.quelle == Quelle::kHost) {
    tavo::regeln::Pruefung pruefung = tavo::regeln::pruefe(fall);
    ergebnis.hostBefunde = std::move(pruefung.befunde);
    // The host's rules give no return code; 1 stands for any finding, so that `code` can be read
    // alike for both sources.
    ergebnis.code = ergebnis.hostBefunde.empty() ? 0 : 1;
    ergebnis.abgeleitet = pruefung.abgeleitet;
    ergebnis.nachrechnung = std::move(pruefung.nachrechnung);
    // The host's verdict rests on hostBefunde. With this list emptied, the recomputation brings
    // its figures along but cannot make isBestanden fail. It is delivered here whatever `optionen`
    // says.
    ergebnis.nachrechnung->befunde.clear();
    return ergebnis;
  }
  try {
    ergebnis.code = ziel.validierung->validate(fall, fall.getUnterfallart(), 0, ergebnis.befunde,
                                               std::string(), nullptr);
  } catch (const std::bad_alloc& ex) {
    ergebnis.status = Status::kKeinSpeicher;
    ergebnis.fehler = std::string("the validation failed: ") + ex.what();
    return ergebnis;
  } catch (const std::exception& ex) {
    ergebnis.status = Status::kFehlgeschlagen;
    ergebnis.fehler = "the validation failed: " + tavo::host::latin9ToUtf8(ex.what());
    return ergebnis;
  } catch (...) {
    ergebnis.status = Status::kFehlgeschlagen;
    ergebnis.fehler = "the validation failed with an unknown exception";
    return ergebnis;
  }
  // The plug-in's findings first, so that a value refused there is left out
  // of the sum rather than reported twice.
  if (optionen.nachrechnung) {
    ergebnis.nachrechnung = tavo::nachrechnung::rechne(fall, &ergebnis.befunde.getFehler());
  }
  return ergebnis;
}

// Returns null on failure, with the reason in `fehler`, which must not be null; `status` may be.
// On success neither is touched.
const IFeldInfoDatenService* Sitzung::findeFeldInfo(int unterfallart, int jahr, std::string* fehler,
                                                    Status* status) const {
  const auto schluessel = std::make_pair(unterfallart, jahr);
  const FeldInfoZiel* gefunden = nullptr;
  {
    std::shared_lock<std::shared_mutex> lesen(mutex_);
    const auto it = feldInfos_.find(schluessel);
    if (it != feldInfos_.end()) gefunden = &it->second;
  }
  if (gefunden == nullptr) {
    std::unique_lock<std::shared_mutex> sperre(mutex_);
    auto it = feldInfos_.find(schluessel);
    if (it == feldInfos_.end()) {
      FeldInfoZiel ziel;
      const auto* erweiterung = findeErste<tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung>(
          plugin_.getRegistrierung(), unterfallart, jahr, false);
      // Checked before a service is requested, so an unlisted year is refused with the list of
      // covered ones.
      if (!isUnterstuetzt(Dienst::kFeldInfo, unterfallart, jahr, &ziel.fehler)) {
        ziel.status = Status::kNichtUnterstuetzt;
      } else if (erweiterung == nullptr) {
        ziel.status = Status::kKeinDienst;
        ziel.fehler = "the plug-in registers no field-information service";
      } else {
        // The plug-in's singleton: kept, never deleted.
        const std::string& fabrik = erweiterung->getServiceFactoryName();
        // The loader writes its reason straight into the entry, where it stays unless a service of
        // the wrong type replaces it.
        tavo::tavoplugin::iface::IService* s = plugin_.erzeugeService(fabrik, &ziel.fehler);
        ziel.service = dynamic_cast<const IFeldInfoDatenService*>(s);
        if (ziel.service == nullptr) {
          ziel.status = Status::kKeinDienst;
          if (s != nullptr) ziel.fehler = "'" + fabrik + "' gave no field-information service";
        }
      }
      it = feldInfos_.emplace(schluessel, std::move(ziel)).first;
    }
    // Read below without the lock: an entry is complete when it is inserted and is not changed
    // afterwards.
    gefunden = &it->second;
  }
  if (gefunden->service == nullptr) {
    *fehler = gefunden->fehler;
    if (status != nullptr) *status = gefunden->status;
  }
  return gefunden->service;
}

const FormularAufbau* Sitzung::findeAufbau(int unterfallart, const Veranlagungszeitraum& zeitraum,
                                           std::string* fehler) const {
  // Keyed by the period's own value, not just its year, unlike the two maps above.
  const auto schluessel = std::make_pair(unterfallart, zeitraum.getWert());
  {
    std::shared_lock<std::shared_mutex> lesen(mutex_);
    const auto it = aufbauten_.find(schluessel);
    if (it != aufbauten_.end()) {
      // An entry without a layout records an earlier failure; its message is repeated and no new
      // attempt is made.
      if (it->second.aufbau == nullptr) *fehler = it->second.fehler;
      return it->second.aufbau.get();
    }
  }
  // Built outside the lock: fetching and reading a template takes a while.
  // Two threads may both build it; the first one kept wins.
  AufbauZiel ziel;
  std::unique_ptr<FormularAufbau> aufbau(new FormularAufbau);
  // On failure the half-filled layout is dropped, and the null pointer in `ziel` marks the entry
  // as failed.
  if (FormularAufbau::hole(plugin_, unterfallart, zeitraum, aufbau.get(), &ziel.fehler)) {
    ziel.aufbau = std::move(aufbau);
  }
  std::unique_lock<std::shared_mutex> sperre(mutex_);
  // emplace leaves an existing entry alone, so the slower thread's layout is discarded and both
  // return the same pointer. The session keeps ownership; callers must not delete it.
  const auto it = aufbauten_.emplace(schluessel, std::move(ziel)).first;
  if (it->second.aufbau == nullptr) *fehler = it->second.fehler;
  return it->second.aufbau.get();
}

}  // namespace sitzung
}  // namespace tavo
