// The C interface over the host library: handles in a table of live ones,
// every entry point behind one guard that turns exceptions into a status and
// a message, and texts converted between UTF-8 and ISO 8859-15 at the edge.

#include "tavo_c.h"

#include <dlfcn.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tavo/druck/vorlage.h"
#include "tavo/fall_leser.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/nachrechnung.h"
#include "tavo/plugin_loader.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/feldinfo_json.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/steuerfall.h"
#include "tavo/zeichensatz.h"

using tavo::data::TaVoSteuerFallBase;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;
using tavo::host::latin9ToUtf8;
using tavo::host::utf8ToLatin9;
using tavo::tavoplugin::iface::IFeldInfoDatenService;

// What a case, a result, a reader and an arithmetic handle share: whether a
// call is using it now. Such a handle belongs to one thread at a time; a call
// that finds it in use by another answers TAVO_E_BUSY instead of racing it.
struct Belegung {
  mutable std::atomic<bool> belegt{false};
};

struct tavo_plugin {
  // The loaded plug-in and its services; safe for threads validating at once.
  tavo::sitzung::Sitzung sitzung;
  std::string produkt;  // the version texts in UTF-8
  std::string datei;
  std::string pfad;
  // The labels of findings in UTF-8 by (form layout, field name), made once:
  // building a label from its row and heading costs more than validating.
  std::shared_mutex bezeichnungMutex;
  std::map<std::pair<const tavo::sitzung::FormularAufbau*, std::string>, std::string> bezeichnungen;
};

struct tavo_case : Belegung {
  std::unique_ptr<TaVoAnmeldeSteuerFall> fall;
  // Read from a file: the line of the case and of each field, by position.
  long zeile = 0;
  std::vector<long> feldZeilen;
  // The value as given (UTF-8), by position, where the plug-in's character
  // set could not hold it.
  std::map<std::size_t, std::string> feldTexte;
  // What tavo_case_get_info and tavo_case_get_field last handed out.
  std::string periode;
  std::string finanzamt;
  std::string version;
  std::string feldName;
  std::string feldWert;
};

struct tavo_result : Belegung {
  struct Befund {
    std::string schluessel;
    int nummer;
    std::string nummerText;
    std::string feld;
    int index;
    int nr1;
    int nr2;
    std::string text;
    long zeile;
    // What the form calls the field, and the field's value as given; each
    // absent where tavo_finding_detail says null.
    std::optional<std::string> bezeichnung;
    std::optional<std::string> wert;
  };
  int code = 0;
  // Stricter than code == 0: a service that returns 0 but reported a finding leaves this false.
  bool bestanden = false;
  std::vector<Befund> befunde;
  std::vector<PruefErgebnis::Fehler> roh;  // as the plug-in reported them, for the arithmetic
};

struct tavo_arithmetic : Belegung {
  tavo::nachrechnung::Nachrechnung nachrechnung;
  std::vector<std::array<std::string, 3>> befunde;  // key, field, message in UTF-8
};

struct tavo_reader : Belegung {
  std::unique_ptr<tavo::host::FallLeser> leser;
  std::string fehler;  // the last entry's message
  // Set by tavo_reader_cancel from any thread or a signal handler.
  std::atomic<bool> abgebrochen{false};
  // The caller's check, used by the thread in tavo_reader_next only.
  int (*pruefung)(void*) = nullptr;
  void* pruefDaten = nullptr;

  bool sollAbbrechen() {
    if (abgebrochen.load()) return true;
    if (pruefung != nullptr && pruefung(pruefDaten) != 0) abgebrochen.store(true);
    return abgebrochen.load();
  }
};

namespace {

// Stored beside each address in the handle table. A C caller can cast any pointer to any handle
// type, so the kind is compared at run time: a result passed as a case is found in the table but
// refused.
enum class Art { kPlugin, kFall, kErgebnis, kLeser, kRechnung };

const char* artName(Art art) {
  switch (art) {
    case Art::kPlugin: return "plug-in";
    case Art::kFall: return "case";
    case Art::kErgebnis: return "result";
    case Art::kLeser: return "reader";
    case Art::kRechnung: return "arithmetic";
  }
  return "";
}

// The handles handed out and not yet ended, with their kind, in shards by
// address, so that threads working on handles of their own do not wait for
// each other. Never destroyed, so that a handle ended during static
// destruction still finds it.
constexpr std::size_t kScherben = 64;  // the top six bits of a hash
struct Scherbe {
  std::shared_mutex mutex;
  std::unordered_map<const void*, Art> handles;
};
Scherbe& scherbe(const void* handle) {
  static Scherbe* scherben = new Scherbe[kScherben];
  // Every bit of the address counts: the threads' heaps hand out addresses
  // that differ only in their high bits.
  const std::uint64_t h =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle)) * 0x9E3779B97F4A7C15ULL;
  return scherben[h >> 58];
}

// emplace does not replace an existing entry, so this relies on an address having left the table
// before the allocator can hand it out again; beende keeps that order.
void merke(const void* handle, Art art) {
  Scherbe& s = scherbe(handle);
  std::unique_lock<std::shared_mutex> sperre(s.mutex);
  s.handles.emplace(handle, art);
}

// As lebt(), for a signal handler: the shard's lock is only tried (the
// thread the signal interrupted may hold it); false in `gefragt` when it
// could not be had.
bool lebtOhneWarten(const void* handle, Art art, bool* gefragt) {
  *gefragt = false;
  if (handle == nullptr) return false;
  Scherbe& s = scherbe(handle);
  for (int versuch = 0; versuch < 1000 && !*gefragt; ++versuch)
    *gefragt = s.mutex.try_lock_shared();
  if (!*gefragt) return false;
  const auto it = s.handles.find(handle);
  const bool da = it != s.handles.end() && it->second == art;
  s.mutex.unlock_shared();
  return da;
}

// The pointer is only looked up, not followed, so an ended or foreign address can be tested. The
// lock is released on return, so the answer is about that moment and does not keep the object
// alive; ending a handle while another thread still uses it remains forbidden to callers.
bool lebt(const void* handle, Art art) {
  if (handle == nullptr) return false;
  Scherbe& s = scherbe(handle);
  std::shared_lock<std::shared_mutex> sperre(s.mutex);
  const auto it = s.handles.find(handle);
  return it != s.handles.end() && it->second == art;
}

// The outcome of claiming a handle.
enum class Anspruch { kFrei, kTot, kBelegt };

// Takes the handle out of the table: kTot when it was not a live one of that
// kind (so that two threads ending it at once end it once), kBelegt, and the
// handle kept, while a call on another thread is using it.
template <typename T>
Anspruch vergiss(const T* handle, Art art) {
  if (handle == nullptr) return Anspruch::kTot;
  Scherbe& s = scherbe(handle);
  std::unique_lock<std::shared_mutex> sperre(s.mutex);
  const auto it = s.handles.find(handle);
  if (it == s.handles.end() || it->second != art) return Anspruch::kTot;
  if constexpr (std::is_base_of<Belegung, T>::value) {
    if (handle->belegt.load(std::memory_order_acquire)) return Anspruch::kBelegt;
  }
  s.handles.erase(it);
  return Anspruch::kFrei;
}

// Frees a handle's claim when the call ends.
class Beleg {
 public:
  Beleg() = default;
  Beleg(const Beleg&) = delete;
  Beleg& operator=(const Beleg&) = delete;
  ~Beleg() {
    if (belegung_ != nullptr) belegung_->belegt.store(false, std::memory_order_release);
  }
  void halte(const Belegung* b) { belegung_ = b; }

 private:
  const Belegung* belegung_ = nullptr;
};

// Claims the live handle `handle` of kind `art` for this call, under the
// table's lock so that it cannot be ended meanwhile: one exchange of its
// flag. kBelegt when a call on another thread is using it.
template <typename T>
Anspruch belege(const T* handle, Art art, Beleg* beleg) {
  if (handle == nullptr) return Anspruch::kTot;
  Scherbe& s = scherbe(handle);
  std::shared_lock<std::shared_mutex> sperre(s.mutex);
  const auto it = s.handles.find(handle);
  if (it == s.handles.end() || it->second != art) return Anspruch::kTot;
  if (handle->belegt.exchange(true, std::memory_order_acquire)) return Anspruch::kBelegt;
  beleg->halte(handle);
  return Anspruch::kFrei;
}

// The calling thread's last message and the handle it concerned.
struct LetzterFehler {
  // Only compared with other addresses, not followed, so it may outlive the object it names.
  const void* handle = nullptr;
  std::string text;
};
// Each thread gets its own slot on first use, so a failure in one thread cannot overwrite the
// message another is about to read, and no lock is needed.
LetzterFehler& letzter() {
  thread_local LetzterFehler l;
  return l;
}

// Sets only the text; which handle the message concerns was settled by geschuetzt on entry.
// Returning the status lets callers write the failure as a single return statement.
tavo_status fehler(tavo_status status, const std::string& text) {
  letzter().text = text;
  return status;
}

tavo_status handleFehler(const void* handle, Art art) {
  return fehler(TAVO_E_HANDLE, handle == nullptr
                                   ? std::string("the ") + artName(art) + " handle is null"
                                   : std::string("the ") + artName(art) +
                                         " handle is not a live one (ended, or of another kind)");
}

tavo_status belegtFehler(Art art) {
  return fehler(TAVO_E_BUSY, std::string("the ") + artName(art) +
                                 " handle is in use by a call on another thread (a " +
                                 artName(art) + " belongs to one thread at a time)");
}

// The status of a claim that failed.
tavo_status anspruchsFehler(Anspruch a, const void* handle, Art art) {
  return a == Anspruch::kBelegt ? belegtFehler(art) : handleFehler(handle, art);
}

// Runs one entry point: the message slot is set to `handle` and emptied, and
// nothing thrown leaves the library.
template <typename F>
tavo_status geschuetzt(const void* handle, F&& f) noexcept {
  try {
    LetzterFehler& l = letzter();
    l.handle = handle;
    // Emptied before the body runs, so after a successful call the thread no longer sees the
    // message of an earlier failure.
    l.text.clear();
    return f();
  } catch (const std::bad_alloc&) {
    return fehler(TAVO_E_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return fehler(TAVO_E_INTERNAL, latin9ToUtf8(e.what()));
  } catch (...) {
    return fehler(TAVO_E_INTERNAL, "an unknown exception");
  }
}

// Ends a live handle of kind `art`: out of the table, then deleted.
template <typename T>
tavo_status beende(T* handle, Art art) {
  return geschuetzt(handle, [&] {
    const Anspruch a = vergiss(handle, art);
    if (a != Anspruch::kFrei) return anspruchsFehler(a, handle, art);
    delete handle;
    return TAVO_OK;
  });
}

// Does not pass through geschuetzt, so asking for a message does not clear it, and it can be asked
// for again. The null test matters because calls without a handle, such as tavo_open, record null;
// their messages come from tavo_last_error alone.
const char* fehlerFuer(const void* handle) {
  const LetzterFehler& l = letzter();
  return handle != nullptr && l.handle == handle ? l.text.c_str() : "";
}

// A copy of `text` for the caller, released with tavo_free.
char* kopie(const std::string& text) {
  // malloc and not new, because tavo_free releases with free. The length comes from size(), so
  // zero bytes inside the text are copied too, and an empty text still yields a one-byte block
  // holding the terminator, not null.
  char* k = static_cast<char*>(std::malloc(text.size() + 1));
  if (k == nullptr) throw std::bad_alloc();
  std::memcpy(k, text.data(), text.size());
  k[text.size()] = '\0';
  return k;
}

// Decimal digits only, `min` to `max` of them.
bool nurZiffern(const char* text, std::size_t min, std::size_t max) {
  // `text` must not be null; callers test that first. With min and max both 6, "202601" passes,
  // while "20261" fails on length and "2026-1" on the dash.
  const std::size_t laenge = std::strlen(text);
  if (laenge < min || laenge > max) return false;
  for (std::size_t i = 0; i < laenge; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Fits in an int, whose 32-bit limit is 2147483647, so range checks against it can be done on the
// int arguments directly.
constexpr int kMaxNummer = 999999999;  // index, nr1, nr2 and data kind, as in case files

// Four digits also guarantee that std::to_string(jahr) has exactly four characters, which
// tavo_template compares with the start of a period.
bool jahrGueltig(int jahr) { return jahr >= 1000 && jahr <= 9999; }

// The path this library was loaded from, for the plug-in beside it.
const int kAnker = 0;
std::string eigenerPfad() {
  Dl_info info;
  if (dladdr(&kAnker, &info) == 0 || info.dli_fname == nullptr) return std::string();
  const std::string pfad = info.dli_fname;
  return pfad.find('/') == std::string::npos ? "./" + pfad : pfad;
}

// The plug-in to load when the caller names none, searched for as tavo
// searches, with this library in the place of the program; empty with a
// message.
std::string standardPlugin(std::string* grund) {
  const char* umgebung = std::getenv("TAVO_PLUGIN");
  if (umgebung != nullptr && *umgebung != '\0') return umgebung;
  const std::string pfad = eigenerPfad();
  if (pfad.empty()) {
    *grund =
        "the plug-in was not found; give its path or set TAVO_PLUGIN (the folder of "
        "libtavo_c.so is unknown)";
    return std::string();
  }
  std::string gesucht;
  for (const std::string& kandidat : tavo::sitzung::getPluginPfade(pfad)) {
    if (access(kandidat.c_str(), F_OK) == 0) return kandidat;
    gesucht += (gesucht.empty() ? " " : ", ") + kandidat;
  }
  *grund = "the plug-in was not found; give its path or set TAVO_PLUGIN. Looked for:" + gesucht;
  return std::string();
}

// The field-information service that answers for the kind and year; null
// with a message and its status.
const IFeldInfoDatenService* feldInfoService(const tavo_plugin& p, int ufa, int jahr,
                                             tavo_status* status, std::string* grund) {
  tavo::sitzung::Status art = tavo::sitzung::Status::kOk;
  const IFeldInfoDatenService* dienst = p.sitzung.findeFeldInfo(ufa, jahr, grund, &art);
  *status = art == tavo::sitzung::Status::kNichtUnterstuetzt ? TAVO_E_UNSUPPORTED : TAVO_E_PLUGIN;
  return dienst;
}

// The line in the case file of the field a finding names (by its key, or by
// the one key of its field-key list); the case's line when the case does not
// hold that field.
std::size_t positionVon(const tavo_case& c, const PruefErgebnis::Fehler& f) {
  const TaVoSteuerFallBase& fall = *c.fall;
  std::size_t i = fall.getFeldPosition(f.index, f.feld, f.nr1, f.nr2);
  if (i >= fall.getFeldAnzahl() && f.form == PruefErgebnis::Fehler::Form::kListe) {
    const FeldSchluesselListe liste(f.feld);
    if (liste.getSchluessel().size() == 1) {
      const FeldSchluessel& s = liste.getSchluessel().front();
      i = fall.getFeldPosition(s.index, s.name, s.nr1, s.nr2);
    }
  }
  return i;
}

long zeileVon(const tavo_case& c, std::size_t position) {
  return position < c.feldZeilen.size() ? c.feldZeilen[position] : c.zeile;
}

// What the plug-in names a finding about the whole return by.
constexpr char kPlatzhalter[] = "???????";

// The labels of the findings `roh` of a case in the form `aufbau` (null:
// none), in UTF-8, into `r`, whose findings are made from `roh`. The labels
// of the fields the form shows are made once and remembered (so that the memo
// stays as small as the forms whatever names the cases bring), read under
// one shared lock for the lot.
void setzeBezeichnungen(tavo_plugin& p, const tavo::sitzung::FormularAufbau* aufbau,
                        const std::vector<PruefErgebnis::Fehler>& roh, tavo_result* r) {
  std::vector<std::size_t> neu;
  {
    std::shared_lock<std::shared_mutex> lesen(p.bezeichnungMutex);
    for (std::size_t n = 0; n < roh.size(); ++n) {
      const std::string& feld = roh[n].feld;
      tavo_result::Befund& b = r->befunde[n];
      if (feld == kPlatzhalter) continue;
      const auto it = aufbau == nullptr ? p.bezeichnungen.end()
                                        : p.bezeichnungen.find(std::make_pair(aufbau, feld));
      if (it != p.bezeichnungen.end()) {
        b.bezeichnung = it->second;
      } else if (aufbau == nullptr || aufbau->findeZeile(feld) == nullptr) {
        b.bezeichnung = b.feld;  // the field name, already in UTF-8
      } else {
        neu.push_back(n);
      }
    }
  }
  for (const std::size_t n : neu) {
    std::string text = latin9ToUtf8(aufbau->getBezeichnung(roh[n].feld));
    std::unique_lock<std::shared_mutex> schreiben(p.bezeichnungMutex);
    r->befunde[n].bezeichnung =
        p.bezeichnungen.emplace(std::make_pair(aufbau, roh[n].feld), std::move(text)).first->second;
  }
}

// The value of the field at position `i` of the case (or none) as tavo's
// JSON lines give it: `gegeben` fields of the case were there before the
// validation.
std::optional<std::string> wertAn(const tavo_case& c, std::size_t gegeben, std::size_t i) {
  const TaVoAnmeldeSteuerFall& fall = *c.fall;
  if (i >= gegeben || i >= fall.getFeldAnzahl()) return std::nullopt;
  const auto text = c.feldTexte.find(i);
  return text != c.feldTexte.end() ? text->second : latin9ToUtf8(fall.getFeldWertAn(i));
}

// The handle is registered while the unique_ptr still owns it: if the table cannot grow and
// emplace throws, the object is deleted and no unregistered handle escapes. The other places that
// create handles follow the same order.
tavo_case* neuerFall(std::unique_ptr<TaVoAnmeldeSteuerFall> fall) {
  std::unique_ptr<tavo_case> c(new tavo_case);
  c->fall = std::move(fall);
  merke(c.get(), Art::kFall);
  return c.release();
}

void xmlEinmal() {
  // Only the parser's own initialisation: a library must not replace the
  // process-wide entity loader of its host. The reader refuses a document
  // type declaration before the parser sees it and loads nothing itself.
  static std::once_flag einmal;
  // Called before a reader is built, because readers may be opened from several threads and the
  // libxml2 set-up should have finished by then. call_once makes the later threads wait for the
  // first.
  std::call_once(einmal, [] { xmlInitParser(); });
}

tavo_status neuerLeser(std::unique_ptr<tavo::host::FallLeser> leser, tavo_reader** out) {
  std::unique_ptr<tavo_reader> r(new tavo_reader);
  r->leser = std::move(leser);
  tavo_reader* roh = r.get();
  r->leser->setzeAbbruch([roh] { return roh->sollAbbrechen(); });
  merke(r.get(), Art::kLeser);
  *out = r.release();
  return TAVO_OK;
}

}  // namespace

extern "C" {

int tavo_api_version(void) { return TAVO_C_API_VERSION; }

const char* tavo_status_name(int status) {
  switch (status) {
    case TAVO_OK: return "TAVO_OK";
    case TAVO_E_ARGUMENT: return "TAVO_E_ARGUMENT";
    case TAVO_E_HANDLE: return "TAVO_E_HANDLE";
    case TAVO_E_NOT_FOUND: return "TAVO_E_NOT_FOUND";
    case TAVO_E_PLUGIN: return "TAVO_E_PLUGIN";
    case TAVO_E_UNSUPPORTED: return "TAVO_E_UNSUPPORTED";
    case TAVO_E_MEMORY: return "TAVO_E_MEMORY";
    case TAVO_E_INTERNAL: return "TAVO_E_INTERNAL";
    case TAVO_E_CANCELLED: return "TAVO_E_CANCELLED";
    case TAVO_E_BUSY: return "TAVO_E_BUSY";
  }
  return "(unknown status)";
}

const char* tavo_last_error(void) { return letzter().text.c_str(); }

// Pairs with the malloc in kopie. Handles are made with new and must go through their own free or
// close call, which also takes them out of the table.
void tavo_free(void* memory) { std::free(memory); }

// --- The plug-in --------------------------------------------------------------

tavo_status tavo_open(const char* path, tavo_plugin** out) {
  return geschuetzt(nullptr, [&] {
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_open: out is null");
    *out = nullptr;
    std::string grund;
    const std::string pfad = path != nullptr ? std::string(path) : standardPlugin(&grund);
    if (pfad.empty()) {
      return fehler(path != nullptr ? TAVO_E_ARGUMENT : TAVO_E_NOT_FOUND,
                    path != nullptr ? "tavo_open: the path is empty" : grund);
    }
    if (access(pfad.c_str(), F_OK) != 0 && pfad.find('/') != std::string::npos) {
      return fehler(TAVO_E_NOT_FOUND, "cannot load plug-in '" + pfad + "': no such file");
    }
    std::unique_ptr<tavo_plugin> p(new tavo_plugin);
    if (!p->sitzung.lade(pfad, &grund)) return fehler(TAVO_E_PLUGIN, grund);
    p->produkt = latin9ToUtf8(p->sitzung.plugin().getRegistrierung().getProduktVersion());
    p->datei = latin9ToUtf8(p->sitzung.plugin().getRegistrierung().getFileVersion());
    p->pfad = pfad;
    merke(p.get(), Art::kPlugin);
    *out = p.release();
    return TAVO_OK;
  });
}

tavo_status tavo_close(tavo_plugin* plugin) { return beende(plugin, Art::kPlugin); }

const char* tavo_plugin_error(const tavo_plugin* plugin) { return fehlerFuer(plugin); }

tavo_status tavo_version(const tavo_plugin* plugin, int kind, const char** out) {
  return geschuetzt(plugin, [&] {
    if (!lebt(plugin, Art::kPlugin)) return handleFehler(plugin, Art::kPlugin);
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_version: out is null");
    switch (kind) {
      case TAVO_VERSION_PRODUCT: *out = plugin->produkt.c_str(); return TAVO_OK;
      case TAVO_VERSION_FILE: *out = plugin->datei.c_str(); return TAVO_OK;
      case TAVO_VERSION_PATH: *out = plugin->pfad.c_str(); return TAVO_OK;
    }
    *out = nullptr;
    return fehler(TAVO_E_ARGUMENT, "tavo_version: unknown version kind " + std::to_string(kind));
  });
}

// --- Cases --------------------------------------------------------------------

tavo_status tavo_case_new(int kind, const char* period, const char* finanzamt, const char* version,
                          tavo_case** out) {
  return geschuetzt(nullptr, [&] {
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_case_new: out is null");
    *out = nullptr;
    if (kind < 0 || kind > kMaxNummer) {
      return fehler(TAVO_E_ARGUMENT,
                    "the data kind " + std::to_string(kind) + " is not a number such as 58");
    }
    if (period == nullptr || !nurZiffern(period, 6, 6)) {
      return fehler(TAVO_E_ARGUMENT,
                    std::string("the period ") +
                        (period == nullptr ? "is null" : "'" + std::string(period) + "' is not") +
                        (period == nullptr ? "" : " six digits (YYYYZZ)"));
    }
    if (finanzamt == nullptr || !nurZiffern(finanzamt, 1, 13)) {
      return fehler(TAVO_E_ARGUMENT, finanzamt == nullptr
                                         ? std::string("the tax-office number is null")
                                         : "the tax-office number '" + std::string(finanzamt) +
                                               "' is not one to thirteen digits");
    }
    *out = neuerFall(std::unique_ptr<TaVoAnmeldeSteuerFall>(new TaVoAnmeldeSteuerFall(
        Unterfallart(kind), Veranlagungszeitraum(period, "YYYYZZ"), std::atol(finanzamt),
        version == nullptr ? std::string() : utf8ToLatin9(version), false)));
    return TAVO_OK;
  });
}

tavo_status tavo_case_free(tavo_case* c) { return beende(c, Art::kFall); }

const char* tavo_case_error(const tavo_case* c) { return fehlerFuer(c); }

tavo_status tavo_case_set_svz(tavo_case* c, int svz) {
  return geschuetzt(c, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    const TaVoAnmeldeSteuerFall& alt = *c->fall;
    if (alt.istSVZAnmeldung() == (svz != 0)) return TAVO_OK;
    // The flag is fixed at construction: the case is made again with its fields.
    std::unique_ptr<TaVoAnmeldeSteuerFall> neu(
        new TaVoAnmeldeSteuerFall(alt.getUnterfallart(), alt.getVeranlagungszeitraum(),
                                  alt.getFinanzamtsnummer(), alt.getVersion(), svz != 0));
    for (std::size_t i = 0; i < alt.getFeldAnzahl(); ++i) {
      neu->fuegeFeldHinzu(alt.getFeldSchluessel(i), alt.getFeldWertAn(i));
    }
    c->fall = std::move(neu);
    return TAVO_OK;
  });
}

tavo_status tavo_case_set_field(tavo_case* c, const char* name, int index, int nr1, int nr2,
                                const char* value) {
  return geschuetzt(c, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    if (name == nullptr || *name == '\0') {
      return fehler(TAVO_E_ARGUMENT,
                    name == nullptr ? "the field name is null" : "the field name is empty");
    }
    if (value == nullptr) return fehler(TAVO_E_ARGUMENT, "the value of a field is null");
    if (index < -1 || index > kMaxNummer || nr1 < 0 || nr1 > kMaxNummer || nr2 < 0 ||
        nr2 > kMaxNummer) {
      return fehler(TAVO_E_ARGUMENT, "the field '" + std::string(name) + "' has index " +
                                         std::to_string(index) + ", nr1 " + std::to_string(nr1) +
                                         ", nr2 " + std::to_string(nr2) +
                                         ": index is -1 to 999999999, nr1 and nr2 0 to 999999999");
    }
    const FeldSchluessel schluessel(index, utf8ToLatin9(name), nr1, nr2);
    std::string wert = utf8ToLatin9(value);
    // A character the set cannot hold became 0x1A: keep the value as given.
    const bool verlustig = wert.find('\x1A') != std::string::npos;
    c->fall->setzeFeldWert(schluessel, std::move(wert), 0);
    if (verlustig || !c->feldTexte.empty()) {
      const std::size_t i = c->fall->getFeldPosition(index, schluessel.name, nr1, nr2);
      if (verlustig) {
        c->feldTexte[i] = value;
      } else {
        c->feldTexte.erase(i);
      }
    }
    return TAVO_OK;
  });
}

tavo_status tavo_case_get_info(tavo_case* c, tavo_case_info* out) {
  return geschuetzt(c, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_case_get_info: out is null");
    const TaVoAnmeldeSteuerFall& f = *c->fall;
    c->periode = latin9ToUtf8(f.getVeranlagungszeitraum().getWert());
    c->finanzamt = std::to_string(f.getFinanzamtsnummer());
    c->version = latin9ToUtf8(f.getVersion());
    out->kind = f.getUnterfallart().getCode();
    out->period = c->periode.c_str();
    out->finanzamt = c->finanzamt.c_str();
    out->version = c->version.c_str();
    out->svz = f.istSVZAnmeldung() ? 1 : 0;
    out->field_count = f.getFeldAnzahl();
    return TAVO_OK;
  });
}

tavo_status tavo_case_get_field(tavo_case* c, size_t position, tavo_field* out) {
  return geschuetzt(c, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_case_get_field: out is null");
    const TaVoAnmeldeSteuerFall& f = *c->fall;
    if (position >= f.getFeldAnzahl()) {
      return fehler(TAVO_E_ARGUMENT, "the case has " + std::to_string(f.getFeldAnzahl()) +
                                         " fields, there is none at " + std::to_string(position));
    }
    const FeldSchluessel& s = f.getFeldSchluessel(position);
    c->feldName = latin9ToUtf8(s.name);
    c->feldWert = latin9ToUtf8(f.getFeldWertAn(position));
    out->name = c->feldName.c_str();
    out->index = s.index;
    out->nr1 = s.nr1;
    out->nr2 = s.nr2;
    out->value = c->feldWert.c_str();
    return TAVO_OK;
  });
}

// --- Validation -----------------------------------------------------------------

tavo_status tavo_validate(const tavo_plugin* plugin, tavo_case* c, tavo_result** out) {
  return geschuetzt(plugin, [&] {
    if (out != nullptr) *out = nullptr;
    if (!lebt(plugin, Art::kPlugin)) return handleFehler(plugin, Art::kPlugin);
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_validate: out is null");
    TaVoAnmeldeSteuerFall& fall = *c->fall;
    const std::size_t gegeben = fall.getFeldAnzahl();
    // The plug-in handle is shared; the session guards its caches itself.
    const tavo::sitzung::Ergebnis ergebnis =
        plugin->sitzung.pruefe(*c->fall, tavo::sitzung::Optionen());
    switch (ergebnis.status) {
      case tavo::sitzung::Status::kOk: break;
      case tavo::sitzung::Status::kNichtUnterstuetzt:
      case tavo::sitzung::Status::kKeinDienst: return fehler(TAVO_E_UNSUPPORTED, ergebnis.fehler);
      case tavo::sitzung::Status::kFehlgeschlagen: return fehler(TAVO_E_PLUGIN, ergebnis.fehler);
      case tavo::sitzung::Status::kKeinSpeicher: throw std::bad_alloc();
    }
    const PruefErgebnis& befunde = ergebnis.befunde;
    std::unique_ptr<tavo_result> r(new tavo_result);
    r->code = ergebnis.code;
    r->bestanden = ergebnis.isBestanden();
    r->befunde.reserve(befunde.getFehler().size());
    // The layout for the labels, only where there are findings to label.
    std::string grund;
    const tavo::sitzung::FormularAufbau* aufbau =
        befunde.getFehler().empty()
            ? nullptr
            : plugin->sitzung.findeAufbau(fall.getUnterfallart().getCode(),
                                          fall.getVeranlagungszeitraum(), &grund);
    for (const PruefErgebnis::Fehler& f : befunde.getFehler()) {
      const std::size_t i = positionVon(*c, f);
      r->befunde.push_back({latin9ToUtf8(f.schluessel), f.nummer, latin9ToUtf8(f.nummerText),
                            latin9ToUtf8(f.feld), f.index, f.nr1, f.nr2, latin9ToUtf8(f.text),
                            zeileVon(*c, i), std::nullopt, wertAn(*c, gegeben, i)});
    }
    // The handle is shared; its label memo is guarded inside.
    setzeBezeichnungen(const_cast<tavo_plugin&>(*plugin), aufbau, befunde.getFehler(), r.get());
    r->roh = befunde.getFehler();
    // The host's own rules (2014 to 2026): findings without a number, the
    // whole return named as the plug-in names it.
    for (const tavo::nachrechnung::Befund& b : ergebnis.hostBefunde) {
      const PruefErgebnis::Fehler f{PruefErgebnis::Fehler::Form::kName,
                                    b.schluessel,
                                    0,
                                    "",
                                    b.feld.empty() ? std::string("???????") : b.feld,
                                    0,
                                    1,
                                    1,
                                    b.meldung};
      // The label: the line's text on the host's form of the year.
      const char* text = b.feld.empty() ? nullptr : tavo::regeln::getBezeichnung(fall, b.feld);
      std::optional<std::string> bezeichnung;
      if (!b.feld.empty())
        bezeichnung = text != nullptr ? latin9ToUtf8(text) : latin9ToUtf8(b.feld);
      const std::size_t i = positionVon(*c, f);
      r->befunde.push_back({latin9ToUtf8(f.schluessel), 0, "", latin9ToUtf8(f.feld), 0, 1, 1,
                            latin9ToUtf8(f.text), zeileVon(*c, i), bezeichnung,
                            wertAn(*c, gegeben, i)});
      r->roh.push_back(f);
    }
    merke(r.get(), Art::kErgebnis);
    *out = r.release();
    return TAVO_OK;
  });
}

tavo_status tavo_result_free(tavo_result* result) { return beende(result, Art::kErgebnis); }

const char* tavo_result_error(const tavo_result* result) { return fehlerFuer(result); }

tavo_status tavo_result_get_info(const tavo_result* result, tavo_result_info* out) {
  return geschuetzt(result, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(result, Art::kErgebnis, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, result, Art::kErgebnis);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_result_get_info: out is null");
    out->code = result->code;
    out->passed = result->bestanden ? 1 : 0;
    out->finding_count = result->befunde.size();
    return TAVO_OK;
  });
}

tavo_status tavo_result_get_finding(const tavo_result* result, size_t position, tavo_finding* out) {
  return geschuetzt(result, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(result, Art::kErgebnis, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, result, Art::kErgebnis);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_result_get_finding: out is null");
    if (position >= result->befunde.size()) {
      return fehler(TAVO_E_ARGUMENT, "the result has " + std::to_string(result->befunde.size()) +
                                         " findings, there is none at " + std::to_string(position));
    }
    const tavo_result::Befund& b = result->befunde[position];
    out->key = b.schluessel.c_str();
    out->number = b.nummer;
    out->text = b.nummerText.c_str();
    out->field = b.feld.c_str();
    out->index = b.index;
    out->nr1 = b.nr1;
    out->nr2 = b.nr2;
    out->message = b.text.c_str();
    out->line = b.zeile;
    return TAVO_OK;
  });
}

tavo_status tavo_result_get_finding_detail(const tavo_result* result, size_t position,
                                           tavo_finding_detail* out) {
  return geschuetzt(result, [&] {
    if (!lebt(result, Art::kErgebnis)) return handleFehler(result, Art::kErgebnis);
    if (out == nullptr) {
      return fehler(TAVO_E_ARGUMENT, "tavo_result_get_finding_detail: out is null");
    }
    if (position >= result->befunde.size()) {
      return fehler(TAVO_E_ARGUMENT, "the result has " + std::to_string(result->befunde.size()) +
                                         " findings, there is none at " + std::to_string(position));
    }
    const tavo_result::Befund& b = result->befunde[position];
    out->label = b.bezeichnung ? b.bezeichnung->c_str() : nullptr;
    out->value = b.wert ? b.wert->c_str() : nullptr;
    return TAVO_OK;
  });
}

// --- The host's arithmetic checks ---------------------------------------------

tavo_status tavo_check_arithmetic(tavo_case* c, const tavo_result* plugin_result,
                                  tavo_arithmetic** out) {
  return geschuetzt(c, [&] {
    if (out != nullptr) *out = nullptr;
    Beleg beleg;
    if (const Anspruch a = belege(c, Art::kFall, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, c, Art::kFall);
    }
    Beleg ergebnisBeleg;
    if (plugin_result != nullptr) {
      const Anspruch a = belege(plugin_result, Art::kErgebnis, &ergebnisBeleg);
      if (a != Anspruch::kFrei) return anspruchsFehler(a, plugin_result, Art::kErgebnis);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_check_arithmetic: out is null");
    std::unique_ptr<tavo_arithmetic> a(new tavo_arithmetic);
    a->nachrechnung = tavo::nachrechnung::rechne(
        *c->fall, plugin_result != nullptr ? &plugin_result->roh : nullptr);
    for (const tavo::nachrechnung::Befund& b : a->nachrechnung.befunde) {
      a->befunde.push_back(
          {latin9ToUtf8(b.schluessel), latin9ToUtf8(b.feld), latin9ToUtf8(b.meldung)});
    }
    merke(a.get(), Art::kRechnung);
    *out = a.release();
    return TAVO_OK;
  });
}

tavo_status tavo_arithmetic_free(tavo_arithmetic* arithmetic) {
  return beende(arithmetic, Art::kRechnung);
}

const char* tavo_arithmetic_error(const tavo_arithmetic* arithmetic) {
  return fehlerFuer(arithmetic);
}

tavo_status tavo_arithmetic_get_info(const tavo_arithmetic* arithmetic, tavo_arithmetic_info* out) {
  return geschuetzt(arithmetic, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(arithmetic, Art::kRechnung, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, arithmetic, Art::kRechnung);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_arithmetic_get_info: out is null");
    const tavo::nachrechnung::Nachrechnung& n = arithmetic->nachrechnung;
    std::memset(out, 0, sizeof(*out));
    out->applicable = n.anwendbar ? 1 : 0;
    out->computed_cent = n.berechnetCent;
    out->has_entered = n.eingetragenCent.has_value() ? 1 : 0;
    out->entered_cent = n.eingetragenCent.value_or(0);
    out->has_difference = n.differenzCent.has_value() ? 1 : 0;
    out->difference_cent = n.differenzCent.value_or(0);
    out->tolerance_cent = n.toleranzCent;
    out->complete = n.vollstaendig ? 1 : 0;
    out->finding_count = arithmetic->befunde.size();
    return TAVO_OK;
  });
}

tavo_status tavo_arithmetic_get_finding(const tavo_arithmetic* arithmetic, size_t position,
                                        tavo_arithmetic_finding* out) {
  return geschuetzt(arithmetic, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(arithmetic, Art::kRechnung, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, arithmetic, Art::kRechnung);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_arithmetic_get_finding: out is null");
    if (position >= arithmetic->befunde.size()) {
      return fehler(TAVO_E_ARGUMENT, "the arithmetic checks have " +
                                         std::to_string(arithmetic->befunde.size()) +
                                         " findings, there is none at " + std::to_string(position));
    }
    const auto& b = arithmetic->befunde[position];
    out->key = b[0].c_str();
    out->field = b[1].c_str();
    out->message = b[2].c_str();
    return TAVO_OK;
  });
}

// --- Case files -------------------------------------------------------------------

tavo_status tavo_reader_open_file(const char* path, tavo_reader** out) {
  return geschuetzt(nullptr, [&] {
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_reader_open_file: out is null");
    *out = nullptr;
    if (path == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_reader_open_file: the path is null");
    xmlEinmal();
    return neuerLeser(std::unique_ptr<tavo::host::FallLeser>(new tavo::host::FallLeser(path)), out);
  });
}

tavo_status tavo_reader_open_memory(const void* data, size_t size, tavo_reader** out) {
  return geschuetzt(nullptr, [&] {
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_reader_open_memory: out is null");
    *out = nullptr;
    // Null is accepted together with size 0 and stands for an empty document. The std::string
    // below is then built without touching `data`, as constructing one from a null pointer is not
    // allowed.
    if (data == nullptr && size > 0) {
      return fehler(TAVO_E_ARGUMENT, "tavo_reader_open_memory: data is null");
    }
    xmlEinmal();
    const std::string inhalt =
        size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
    return neuerLeser(tavo::host::FallLeser::ausText(inhalt), out);
  });
}

tavo_status tavo_reader_free(tavo_reader* reader) { return beende(reader, Art::kLeser); }

const char* tavo_reader_error(const tavo_reader* reader) { return fehlerFuer(reader); }

tavo_status tavo_reader_next(tavo_reader* reader, tavo_entry* out) {
  return geschuetzt(reader, [&] {
    Beleg beleg;
    if (const Anspruch a = belege(reader, Art::kLeser, &beleg); a != Anspruch::kFrei) {
      return anspruchsFehler(a, reader, Art::kLeser);
    }
    if (out == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_reader_next: out is null");
    std::memset(out, 0, sizeof(*out));
    tavo::host::FallEintrag eintrag;
    if (!reader->leser->naechster(&eintrag)) {
      if (reader->leser->abgebrochen()) {
        return fehler(TAVO_E_CANCELLED, "the reader was cancelled");
      }
      out->kind = TAVO_ENTRY_END;
      return TAVO_OK;
    }
    switch (eintrag.art) {
      case tavo::host::FallEintrag::Art::kFall:
        out->kind = TAVO_ENTRY_CASE;
        out->number = eintrag.nummer;
        break;
      case tavo::host::FallEintrag::Art::kFehler: out->kind = TAVO_ENTRY_ERROR; break;
      case tavo::host::FallEintrag::Art::kDateiFehler: out->kind = TAVO_ENTRY_FILE_ERROR; break;
    }
    out->line = eintrag.zeile;
    out->error_line = eintrag.fehlerZeile;
    reader->fehler = eintrag.fehler;
    out->error = reader->fehler.empty() ? nullptr : reader->fehler.c_str();
    if (eintrag.fall != nullptr) {
      tavo_case* c = neuerFall(std::move(eintrag.fall));
      c->zeile = eintrag.zeile;
      c->feldZeilen = std::move(eintrag.feldZeilen);
      c->feldTexte = std::move(eintrag.feldTexte);
      out->c = c;
    }
    return TAVO_OK;
  });
}

tavo_status tavo_reader_cancel(tavo_reader* reader) {
  // No message and no lock waited for: this may run in a signal handler.
  bool gefragt = false;
  if (!lebtOhneWarten(reader, Art::kLeser, &gefragt)) {
    return gefragt || reader == nullptr ? TAVO_E_HANDLE : TAVO_E_INTERNAL;
  }
  reader->abgebrochen.store(true);
  return TAVO_OK;
}

tavo_status tavo_reader_set_cancel_check(tavo_reader* reader, int (*check)(void* data),
                                         void* data) {
  return geschuetzt(reader, [&] {
    if (!lebt(reader, Art::kLeser)) return handleFehler(reader, Art::kLeser);
    reader->pruefung = check;
    reader->pruefDaten = data;
    return TAVO_OK;
  });
}

// --- Field information and templates ------------------------------------------

tavo_status tavo_field_info_json(const tavo_plugin* plugin, int kind, int year, const char* name,
                                 int nr1, int nr2, char** json) {
  return geschuetzt(plugin, [&] {
    if (json != nullptr) *json = nullptr;
    if (!lebt(plugin, Art::kPlugin)) return handleFehler(plugin, Art::kPlugin);
    if (json == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_field_info_json: json is null");
    if (name == nullptr) return fehler(TAVO_E_ARGUMENT, "the field name is null");
    if (!jahrGueltig(year)) {
      return fehler(TAVO_E_ARGUMENT, "the year " + std::to_string(year) + " is not four digits");
    }
    if (nr1 < 0 || nr2 < 0) return fehler(TAVO_E_ARGUMENT, "nr1 and nr2 must not be negative");
    std::string grund;
    tavo_status status = TAVO_OK;
    const IFeldInfoDatenService* dienst = feldInfoService(*plugin, kind, year, &status, &grund);
    if (dienst == nullptr) return fehler(status, grund);
    tavo::data::KennzahlMetaInformation info;
    bool gefunden = false;
    try {
      gefunden =
          dienst->getKennzahlMetaInformation(Unterfallart(kind), Veranlagungszeitraum(year, "YYYY"),
                                             FeldSchluessel(0, utf8ToLatin9(name), nr1, nr2), info);
    } catch (const std::logic_error& e) {
      return fehler(TAVO_E_UNSUPPORTED, latin9ToUtf8(e.what()));
    }
    *json = kopie(tavo::sitzung::feldInfoJson(gefunden, info));
    return TAVO_OK;
  });
}

tavo_status tavo_forms_json(const tavo_plugin* plugin, int kind, int year, char** json) {
  return geschuetzt(plugin, [&] {
    if (json != nullptr) *json = nullptr;
    if (!lebt(plugin, Art::kPlugin)) return handleFehler(plugin, Art::kPlugin);
    if (json == nullptr) return fehler(TAVO_E_ARGUMENT, "tavo_forms_json: json is null");
    if (!jahrGueltig(year)) {
      return fehler(TAVO_E_ARGUMENT, "the year " + std::to_string(year) + " is not four digits");
    }
    std::string grund;
    tavo_status status = TAVO_OK;
    const IFeldInfoDatenService* dienst = feldInfoService(*plugin, kind, year, &status, &grund);
    if (dienst == nullptr) return fehler(status, grund);
    std::list<tavo::common::Formular> vordrucke;
    try {
      vordrucke = dienst->getVordrucke(Unterfallart(kind), Veranlagungszeitraum(year, "YYYY"));
    } catch (const std::logic_error& e) {
      return fehler(TAVO_E_UNSUPPORTED, latin9ToUtf8(e.what()));
    }
    *json = kopie(tavo::sitzung::formulareJson(vordrucke));
    return TAVO_OK;
  });
}

tavo_status tavo_template(const tavo_plugin* plugin, int kind, int year, const char* period,
                          char** data, size_t* size) {
  return geschuetzt(plugin, [&] {
    if (data != nullptr) *data = nullptr;
    if (size != nullptr) *size = 0;
    if (!lebt(plugin, Art::kPlugin)) return handleFehler(plugin, Art::kPlugin);
    if (data == nullptr || size == nullptr) {
      return fehler(TAVO_E_ARGUMENT, "tavo_template: data or size is null");
    }
    if (!jahrGueltig(year)) {
      return fehler(TAVO_E_ARGUMENT, "the year " + std::to_string(year) + " is not four digits");
    }
    Veranlagungszeitraum zeitraum(year, "YYYY");
    if (period != nullptr) {
      if (!nurZiffern(period, 6, 6) || std::string(period, 4) != std::to_string(year)) {
        return fehler(TAVO_E_ARGUMENT, "the period must be six digits of the year " +
                                           std::to_string(year) + " (YYYYZZ), not '" +
                                           std::string(period) + "'");
      }
      zeitraum = Veranlagungszeitraum(period, "YYYYZZ");
    }
    tavo::druck::VorlagenDokument dokument;
    std::string grund;
    if (!tavo::druck::holeVorlage(plugin->sitzung.plugin(), kind, zeitraum, &dokument, &grund)) {
      return fehler(TAVO_E_NOT_FOUND, grund);
    }
    *data = kopie(dokument.bytes);
    *size = dokument.bytes.size();
    return TAVO_OK;
  });
}

}  // extern "C"
