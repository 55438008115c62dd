#ifndef TAVO_SITZUNG_H_
#define TAVO_SITZUNG_H_

// One host session: the loaded plug-in, the services it hands out per data
// kind and year, and the check of one case. The command line, the form page
// and the C API all check cases through a session, so that each case takes
// the same road and meets the same words.
//
// Ownership of the plug-in's services (PluginLoader::erzeugeService):
// - the validation and the field-information services are the plug-in's
//   singletons. The session asks for each once per kind and year, keeps the
//   pointer for as long as it lives and never deletes it.
// - the print-template and the processing-information services are made
//   anew by every call and belong to the caller, who deletes them through
//   tavo::host::EigenerService (plugin_loader.h), the one deleter.
//
// Threads: `lade` runs once, before anything else, on one thread. After that
// every const member may be called from any number of threads at once; the
// caches take a shared lock to read and an exclusive one only the first time
// a kind and year (or period) is met. What a call returns stays valid, and
// the same, for the life of the session.

#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/nachrechnung.h"
#include "tavo/plugin_loader.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace sitzung {

class FormularAufbau;

// What can be asked of a kind and year.
enum class Dienst { kValidierung, kFeldInfo, kDruckvorlage };

// How a look-up or a check ended.
enum class Status {
  kOk,                 // done
  kNichtUnterstuetzt,  // no rule source covers the kind and year
  kKeinDienst,         // registered, but the plug-in gave no service
  kFehlgeschlagen,     // the validation threw
  kKeinSpeicher,       // the validation ran out of memory
};

// Who checks the cases of a kind and year: the plug-in for what its
// registration lists, else the host's own rules (tavo/regeln/host_regeln.h)
// where they cover the kind and year (57 and 58, 2014 to 2026).
enum class Quelle { kKeine, kPlugin, kHost };
// "plugin", "host", or the empty text for kKeine.
const char* getQuellenName(Quelle quelle);

struct Optionen {
  bool nachrechnung = false;  // also recompute Kz 83 by the host's arithmetic
};

// The check of one case.
struct Ergebnis {
  Status status = Status::kOk;
  std::string fehler;  // UTF-8: why the case was not checked (status not kOk)
  Quelle quelle = Quelle::kKeine;
  int code = 0;           // what the plug-in's validate returned
  PruefErgebnis befunde;  // the plug-in's findings, bound to the case
  // The findings of the host's own rules (key, field, ISO 8859-15 message),
  // for a kind and year those rules check; empty for the plug-in's. `code`
  // is then 1 with findings, else 0, and `nachrechnung` is always set (its
  // comparison of Kz 83 is among these findings, not in its own).
  std::vector<tavo::nachrechnung::Befund> hostBefunde;
  // The host's rules checked by a form with rows inferred from a
  // neighbouring year rather than sourced.
  bool abgeleitet = false;
  // The host's arithmetic, when asked: its own findings are in `befunde` of
  // the Nachrechnung, beside the plug-in's above.
  std::optional<tavo::nachrechnung::Nachrechnung> nachrechnung;

  // Checked, with no finding of the plug-in or of the host.
  bool isBestanden() const;
};

// Where the cases of one kind and year go, found once per session.
struct Ziel {
  Status status = Status::kNichtUnterstuetzt;
  std::string fehler;  // UTF-8, for a status other than kOk
  Quelle quelle = Quelle::kKeine;
  tavo::tavoplugin::iface::IValidierungsService* validierung = nullptr;  // the plug-in's
};

// Where the plug-in is looked for when no path is given, in this order:
// TAVO_PLUGIN, next to the program (`programmPfad`; without a directory, the
// running program's), the lib folder beside the program's, beside the host
// library, and, for the build tree's own host library only, the build tree.
std::vector<std::string> getPluginPfade(const std::string& programmPfad);

class Sitzung {
 public:
  Sitzung();
  ~Sitzung();  // the caches first, then the plug-in is unloaded
  Sitzung(const Sitzung&) = delete;
  Sitzung& operator=(const Sitzung&) = delete;

  // Loads and registers the plug-in: the one at `pfad` when it is not
  // empty, else the one TAVO_PLUGIN names, else the first of getPluginPfade
  // that exists. False with a message when none can be loaded.
  bool lade(const std::string& pfad, std::string* fehler);

  const tavo::host::PluginLoader& plugin() const { return plugin_; }

  // Where the cases of the kind and year go. The reference lives as long as
  // the session, so that a caller may keep it for a run of cases.
  const Ziel& findeZiel(int unterfallart, int jahr) const;

  // Checks `fall` by its kind and year, through `ziel` when the caller has
  // it at hand (it must be findeZiel's answer for the case's kind and year).
  // The findings are bound to `fall`, which must outlive the result.
  Ergebnis pruefe(tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, const Optionen& optionen) const;
  Ergebnis pruefe(const Ziel& ziel, tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                  const Optionen& optionen) const;

  // The field-information service for the kind and year; null with the
  // reason and its status when there is none.
  const tavo::tavoplugin::iface::IFeldInfoDatenService* findeFeldInfo(int unterfallart, int jahr,
                                                                      std::string* fehler,
                                                                      Status* status) const;

  // The layout of the form of a kind and period (for the labels of
  // findings); null with the reason where the plug-in has no template. Made
  // once per kind and period.
  const FormularAufbau* findeAufbau(int unterfallart, const Veranlagungszeitraum& zeitraum,
                                    std::string* fehler) const;

  // Whether a rule source covers the kind and year for `dienst`; false with
  // the one message every front end gives, naming what is covered
  // ("Unterfallart 59 and year 2011 are not supported for validation;
  // supported are Unterfallart 57 and 58, years 2008 to 2013").
  bool isUnterstuetzt(Dienst dienst, int unterfallart, int jahr, std::string* fehler) const;

  // The years a kind can be validated in, ascending.
  std::vector<int> getJahre(int unterfallart) const;

 private:
  struct FeldInfoZiel {
    const tavo::tavoplugin::iface::IFeldInfoDatenService* service = nullptr;
    std::string fehler;
    Status status = Status::kOk;
  };
  struct AufbauZiel {
    std::unique_ptr<const FormularAufbau> aufbau;
    std::string fehler;
  };
  // The kinds and their years each rule source covers for `dienst`.
  std::map<int, std::vector<int>> getAbdeckung(Dienst dienst) const;

  tavo::host::PluginLoader plugin_;
  mutable std::shared_mutex mutex_;  // guards the three caches
  mutable std::map<std::pair<int, int>, Ziel> ziele_;
  mutable std::map<std::pair<int, int>, FeldInfoZiel> feldInfos_;
  mutable std::map<std::pair<int, std::string>, AufbauZiel> aufbauten_;
};

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_H_
