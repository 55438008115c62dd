// The Python module plausa over the C interface (tavo_c.h). Every call into
// the plug-in runs with the interpreter lock released; a checker may be
// shared by threads, and closing it waits for the calls still running.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tavo_c.h"

namespace py = pybind11;

namespace {

// The module's exceptions, made in PYBIND11_MODULE.
PyObject* kError = nullptr;
PyObject* kInputError = nullptr;
PyObject* kUnsupportedError = nullptr;
PyObject* kNotFoundError = nullptr;
PyObject* kPluginError = nullptr;

// Sets the exception `art` with `meldung`, UTF-8 where it is (a path in a
// message may be any bytes: those show as escapes).
void setzeFehler(PyObject* art, const std::string& meldung) {
  PyObject* text = PyUnicode_DecodeUTF8(meldung.data(), static_cast<Py_ssize_t>(meldung.size()),
                                        "backslashreplace");
  if (text == nullptr) return;  // the decoder's own exception stands
  PyErr_SetObject(art, text);
  Py_DECREF(text);
}

// A path as Python names it: the file system's encoding, undecodable bytes
// as surrogates (os.fsdecode).
py::object pfadText(const std::string& pfad) {
  return py::reinterpret_steal<py::object>(
      PyUnicode_DecodeFSDefaultAndSize(pfad.data(), static_cast<Py_ssize_t>(pfad.size())));
}

// Raises the exception of a failed status with the message of the call.
// REQUIRES: the interpreter lock is held; `meldung` was taken on the thread
// that made the call.
[[noreturn]] void wirf(tavo_status status, const std::string& meldung) {
  PyObject* art = kError;
  switch (status) {
    case TAVO_E_ARGUMENT: art = kInputError; break;
    case TAVO_E_UNSUPPORTED: art = kUnsupportedError; break;
    case TAVO_E_NOT_FOUND: art = kNotFoundError; break;
    case TAVO_E_PLUGIN: art = kPluginError; break;
    case TAVO_E_MEMORY: throw std::bad_alloc();
    default: break;
  }
  setzeFehler(art, meldung);
  throw py::error_already_set();
}

[[noreturn]] void eingabeFehler(const std::string& meldung) { wirf(TAVO_E_ARGUMENT, meldung); }

// A status and the calling thread's message, taken while the lock is free.
struct Ausgang {
  tavo_status status = TAVO_OK;
  std::string meldung;
  // Must follow the C call directly and on the same thread, since the message belongs to the
  // calling thread and is copied here. Success leaves an older `meldung` in place, so look at the
  // status first.
  void setze(tavo_status s) {
    status = s;
    if (s != TAVO_OK) meldung = tavo_last_error();
  }
  bool ok() const { return status == TAVO_OK; }
  // Needs the interpreter lock, because wirf creates a Python exception. Code that runs with the
  // lock released only fills the Ausgang and leaves this call to its caller.
  void pruefe() const {
    if (!ok()) wirf(status, meldung);
  }
};

// What the plug-in names a finding about the whole return by.
constexpr char kPlatzhalter[] = "???????";

struct Finding {
  std::string key;
  int number;
  std::string text;
  std::optional<std::string> field;  // none for the whole return
  std::string raw_field;             // as the plug-in gave it
  int index;
  int nr1;
  int nr2;
  std::string message;
  long line;
  std::optional<std::string> label;
  std::optional<std::string> value;
};

struct ArithmeticFinding {
  std::string key;
  std::string field;
  std::string message;
};

// The host's arithmetic checks of a return; amounts in cents.
struct Arithmetic {
  bool applicable = false;
  long long computed_cent = 0;
  // Empty when the C interface reports no such amount, which Python sees as None. That keeps an
  // amount that is absent apart from one of 0 cents.
  std::optional<long long> entered_cent;
  std::optional<long long> difference_cent;
  long long tolerance_cent = 0;
  bool complete = true;
  std::vector<ArithmeticFinding> findings;
};

struct Result {
  bool passed = false;
  int code = 0;
  std::vector<Finding> findings;
  // From validate_file: where the case stands, or the input error instead of
  // a validation.
  std::optional<int> case_number;
  // validate and validate_many leave `case_number` and `error` empty and `line` at 0; only
  // liesEintrag sets them. When `error` is set, `passed` is false merely by default and says
  // nothing about a validation, so test `error` first.
  long line = 0;
  std::optional<std::string> error;
  int kind = 0;
  std::string period;
  std::optional<Arithmetic> arithmetic;  // when asked for
};

// Owns a C handle and ends it with its free function.
template <typename T, tavo_status (*Ende)(T*)>
struct Halter {
  // Public so that `&h` can be passed as the out parameter of the C function that creates the
  // handle. A handle that stays null is not freed. Copying is deleted because two holders would
  // free the same handle twice.
  T* h = nullptr;
  Halter() = default;
  explicit Halter(T* handle) : h(handle) {}
  Halter(const Halter&) = delete;
  Halter& operator=(const Halter&) = delete;
  ~Halter() {
    if (h != nullptr) Ende(h);
  }
};
using FallHalter = Halter<tavo_case, tavo_case_free>;
using ErgebnisHalter = Halter<tavo_result, tavo_result_free>;
using LeserHalter = Halter<tavo_reader, tavo_reader_free>;
using RechnungHalter = Halter<tavo_arithmetic, tavo_arithmetic_free>;

// A field key: "35" alone means (index 0, "35", nr1 1, nr2 1).
struct FeldWert {
  std::string name;
  int index = 0;
  int nr1 = 1;
  int nr2 = 1;
  std::string wert;
};

[[noreturn]] void typFehler(const std::string& meldung) {
  setzeFehler(PyExc_TypeError, meldung);
  throw py::error_already_set();
}

std::string typName(py::handle wert) { return py::str(py::type::handle_of(wert).attr("__name__")); }

bool istGanzzahl(py::handle wert) {
  return py::isinstance<py::int_>(wert) && !py::isinstance<py::bool_>(wert);
}

// The UTF-8 of a str for the C interface, which reads a text up to its first
// NUL: a NUL inside, or a lone surrogate (which has no UTF-8), is an
// InputError naming the argument rather than a text cut short.
std::string utf8(py::handle wert, const std::string& name) {
  Py_ssize_t laenge = 0;
  const char* daten = PyUnicode_AsUTF8AndSize(wert.ptr(), &laenge);
  if (daten == nullptr) {
    PyErr_Clear();
    eingabeFehler(name + " holds a lone surrogate, which is no text");
  }
  std::string ergebnis(daten, static_cast<std::size_t>(laenge));
  if (ergebnis.find('\0') != std::string::npos) eingabeFehler(name + " holds a NUL character");
  return ergebnis;
}

// A path as the file system's bytes: without a NUL, which would end it early.
const std::string& pfadBytes(const std::string& bytes, const std::string& name) {
  if (bytes.find('\0') != std::string::npos) eingabeFehler(name + " holds a NUL character");
  return bytes;
}

// The arguments as the plug-in takes them; a wrong type is a TypeError
// naming the argument, as Python's own functions do.
std::string text(py::handle wert, const std::string& name) {
  if (!py::isinstance<py::str>(wert)) typFehler(name + " must be a str, not " + typName(wert));
  return utf8(wert, name);
}

// A number written in digits: a str, or an int in decimal.
std::string ziffern(py::handle wert, const std::string& name) {
  if (istGanzzahl(wert)) return py::str(wert);
  if (!py::isinstance<py::str>(wert)) {
    typFehler(name + " must be a str or an int, not " + typName(wert));
  }
  return utf8(wert, name);
}

int ganzzahl(py::handle wert, const std::string& name) {
  if (!istGanzzahl(wert)) typFehler(name + " must be an int, not " + typName(wert));
  try {
    return wert.cast<int>();
  } catch (const py::cast_error&) {
    eingabeFehler(name + " " + std::string(py::str(wert)) + " is out of range");
  }
}

bool wahrheit(py::handle wert, const std::string& name) {
  if (!py::isinstance<py::bool_>(wert) && !istGanzzahl(wert)) {
    typFehler(name + " must be a bool, not " + typName(wert));
  }
  return py::cast<bool>(py::bool_(py::reinterpret_borrow<py::object>(wert)));
}

std::vector<FeldWert> leseFelder(py::handle felder) {
  std::vector<FeldWert> liste;
  if (felder.is_none()) return liste;
  if (!py::isinstance<py::dict>(felder)) {
    eingabeFehler(
        "fields must be a dict of field name (or a tuple of name, index, nr1, nr2) "
        "to its value");
  }
  for (const auto& paar : py::reinterpret_borrow<py::dict>(felder)) {
    FeldWert f;
    const py::handle schluessel = paar.first;
    if (py::isinstance<py::str>(schluessel)) {
      f.name = utf8(schluessel, "a field name");
    } else if (py::isinstance<py::tuple>(schluessel) && py::len(schluessel) == 4) {
      py::object name;
      try {
        std::tie(name, f.index, f.nr1, f.nr2) =
            schluessel.cast<std::tuple<py::object, int, int, int>>();
      } catch (const py::cast_error&) {
        eingabeFehler("a field key tuple is (name: str, index: int, nr1: int, nr2: int)");
      }
      if (!py::isinstance<py::str>(name)) {
        eingabeFehler("a field key tuple is (name: str, index: int, nr1: int, nr2: int)");
      }
      f.name = utf8(name, "a field name");
    } else {
      eingabeFehler("a field key is a name or a tuple (name, index, nr1, nr2), not " +
                    std::string(py::str(py::repr(schluessel))));
    }
    // A float has no one written form ("190.0" or "190.00"): only a str says
    // what the return holds.
    if (py::isinstance<py::float_>(paar.second)) {
      typFehler("the value of field '" + f.name + "' is a float; give it as a str, such as '" +
                std::string(py::str(py::str("{:.2f}").attr("format")(paar.second))) + "'");
    }
    f.wert = ziffern(paar.second, "the value of field '" + f.name + "'");
    liste.push_back(std::move(f));
  }
  return liste;
}

// The result of a validation, read from the C result.
// REQUIRES: the lock is free or held; only C calls.
Result leseErgebnis(const tavo_result* r) {
  Result e;
  tavo_result_info info;
  tavo_result_get_info(r, &info);
  e.passed = info.passed != 0;
  e.code = info.code;
  e.findings.reserve(info.finding_count);
  for (size_t i = 0; i < info.finding_count; ++i) {
    tavo_finding b;
    tavo_result_get_finding(r, i, &b);
    tavo_finding_detail d;
    tavo_result_get_finding_detail(r, i, &d);
    Finding f{b.key, b.number, b.text,    std::nullopt, b.field,      b.index,
              b.nr1, b.nr2,    b.message, b.line,       std::nullopt, std::nullopt};
    if (f.raw_field != kPlatzhalter) f.field = f.raw_field;
    if (d.label != nullptr) f.label = std::string(d.label);
    if (d.value != nullptr) f.value = std::string(d.value);
    e.findings.push_back(std::move(f));
  }
  return e;
}

// Copies like leseErgebnis. The two optional amounts are read only when their flag is set;
// otherwise they stay empty.
Arithmetic leseRechnung(const tavo_arithmetic* r) {
  Arithmetic a;
  tavo_arithmetic_info info;
  tavo_arithmetic_get_info(r, &info);
  a.applicable = info.applicable != 0;
  a.computed_cent = info.computed_cent;
  if (info.has_entered) a.entered_cent = info.entered_cent;
  if (info.has_difference) a.difference_cent = info.difference_cent;
  a.tolerance_cent = info.tolerance_cent;
  a.complete = info.complete != 0;
  for (size_t i = 0; i < info.finding_count; ++i) {
    tavo_arithmetic_finding b;
    tavo_arithmetic_get_finding(r, i, &b);
    a.findings.push_back({b.key, b.field, b.message});
  }
  return a;
}

class Checker {
 public:
  explicit Checker(const std::optional<std::string>& pfad) {
    if (pfad) pfadBytes(*pfad, "path");
    Ausgang a;
    {
      py::gil_scoped_release frei;
      a.setze(tavo_open(pfad ? pfad->c_str() : nullptr, &plugin_));
    }
    a.pruefe();
  }
  ~Checker() { schliesse(); }
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  void close() {
    // Other Python threads go on running while schliesse waits for the calls still in progress. A
    // second close finds a null handle and does nothing.
    py::gil_scoped_release frei;
    schliesse();
  }

  std::string version(tavo_version_kind art) {
    // Unlike imPlugin this keeps the interpreter lock, so geschlossen can raise directly. The text
    // is copied into the return value before `sperre` is released, and a text left null becomes an
    // empty string.
    std::shared_lock<std::shared_mutex> sperre(mutex_);
    if (plugin_ == nullptr) geschlossen();
    const char* text = nullptr;
    tavo_version(plugin_, art, &text);
    return text != nullptr ? text : "";
  }

  // The arguments of validate, checked and converted.
  struct Auftrag {
    int kind = 58;
    std::string period, finanzamt, version;
    bool svz = false;
    bool arithmetic = false;
    std::vector<FeldWert> felder;
    bool hatPeriod = false, hatFinanzamt = false;
    // Takes the argument `name`; false for a name validate does not know.
    bool setze(const std::string& name, py::handle wert) {
      if (name == "kind") {
        kind = ganzzahl(wert, name);
      } else if (name == "period") {
        period = text(wert, name);
        hatPeriod = true;
      } else if (name == "finanzamt") {
        finanzamt = ziffern(wert, name);
        hatFinanzamt = true;
      } else if (name == "version") {
        version = text(wert, name);
      } else if (name == "svz") {
        svz = wahrheit(wert, name);
      } else if (name == "arithmetic") {
        arithmetic = wahrheit(wert, name);
      } else if (name == "fields") {
        felder = leseFelder(wert);
      } else {
        return false;
      }
      return true;
    }
  };

  Result validate(py::handle kind, py::handle period, py::handle finanzamt, py::handle fields,
                  py::handle version, py::handle svz, py::handle arithmetic) {
    Auftrag t;
    t.kind = ganzzahl(kind, "kind");
    t.period = text(period, "period");
    t.finanzamt = ziffern(finanzamt, "finanzamt");
    t.felder = leseFelder(fields);
    t.version = text(version, "version");
    t.svz = wahrheit(svz, "svz");
    t.arithmetic = wahrheit(arithmetic, "arithmetic");
    Result e;
    imPlugin([&](Ausgang* a) {
      e = pruefeFall(t.kind, t.period, t.finanzamt, t.version, t.svz, t.felder, t.arithmetic, a);
    });
    return e;
  }

  // Many returns with one release of the interpreter lock: threads gain
  // more from it than from one call per return. The first bad return
  // raises, named by its position.
  std::vector<Result> validateMany(const py::iterable& returns) {
    std::vector<Auftrag> auftraege;
    for (const py::handle eintrag : returns) {
      const std::string nummer = "return " + std::to_string(auftraege.size()) + ": ";
      if (!py::isinstance<py::dict>(eintrag))
        eingabeFehler(nummer + "not a dict of validate's arguments");
      const py::dict d = py::reinterpret_borrow<py::dict>(eintrag);
      Auftrag a;
      try {
        for (const auto& paar : d) {
          const std::string name = py::str(paar.first);
          if (!a.setze(name, paar.second)) eingabeFehler("unknown argument '" + name + "'");
        }
        if (!a.hatPeriod) eingabeFehler("the argument 'period' is missing");
        if (!a.hatFinanzamt) eingabeFehler("the argument 'finanzamt' is missing");
      } catch (py::error_already_set& e) {
        // The message names the return; the kind of exception stays.
        if (!e.matches(kInputError) && !e.matches(PyExc_TypeError)) throw;
        const py::object art = e.type();
        setzeFehler(art.ptr(), nummer + std::string(py::str(e.value())));
        throw py::error_already_set();
      }
      auftraege.push_back(std::move(a));
    }
    std::vector<Result> ergebnisse(auftraege.size());
    imPlugin([&](Ausgang* a) {
      for (std::size_t i = 0; i < auftraege.size(); ++i) {
        const Auftrag& t = auftraege[i];
        ergebnisse[i] =
            pruefeFall(t.kind, t.period, t.finanzamt, t.version, t.svz, t.felder, t.arithmetic, a);
        if (!a->ok()) {
          a->meldung = "return " + std::to_string(i) + ": " + a->meldung;
          break;
        }
      }
    });
    return ergebnisse;
  }

  // The next result of a reader: false at the end of the file.
  bool naechstes(tavo_reader* leser, bool mitRechnung, Result* e) {
    bool weiter = true;
    // Reading the entry and validating its case happen under one hold of the plug-in, so a close
    // from another thread cannot fall between them. `weiter` stays true on a failed read, but then
    // imPlugin raises and it is never returned.
    imPlugin([&](Ausgang* a) {
      tavo_entry eintrag;
      a->setze(tavo_reader_next(leser, &eintrag));
      if (a->ok()) weiter = liesEintrag(eintrag, mitRechnung, e, a);
    });
    return weiter;
  }

  // Fetches the description as JSON and parses it with Python's json module once the interpreter
  // lock is back. A field marked as not found gives None instead of an exception; a failed status
  // still raises.
  py::object field(int kind, int year, const std::string& name, int nr1, int nr2) {
    const std::string json = frageJson([&](char** aus) {
      return tavo_field_info_json(plugin_, kind, year, name.c_str(), nr1, nr2, aus);
    });
    py::object wert = py::module_::import("json").attr("loads")(json);
    if (!wert["found"].cast<bool>()) return py::none();
    return wert;
  }

  py::object forms(int kind, int year) {
    const std::string json =
        frageJson([&](char** aus) { return tavo_forms_json(plugin_, kind, year, aus); });
    return py::module_::import("json").attr("loads")(json);
  }

  py::bytes vorlage(int kind, int year, const std::optional<std::string>& period) {
    char* daten = nullptr;
    size_t groesse = 0;
    imPlugin([&](Ausgang* a) {
      a->setze(
          tavo_template(plugin_, kind, year, period ? period->c_str() : nullptr, &daten, &groesse));
    });
    py::bytes ergebnis(daten, groesse);
    tavo_free(daten);
    return ergebnis;
  }

  bool closed() {
    std::shared_lock<std::shared_mutex> sperre(mutex_);
    return plugin_ == nullptr;
  }

 private:
  // Static and independent of `plugin_`; needs the interpreter lock, like wirf.
  [[noreturn]] static void geschlossen() { wirf(TAVO_E_HANDLE, "the checker is closed"); }

  // Runs `arbeit` with the interpreter lock released and the plug-in held
  // open (close waits for it), then raises its failure.
  // REQUIRES: the interpreter lock is held.
  template <typename F>
  void imPlugin(F&& arbeit) {
    // Results leave `arbeit` through captured references, its failure through this Ausgang.
    // `arbeit` must not touch Python objects.
    Ausgang a;
    bool zu = false;
    {
      py::gil_scoped_release frei;
      // Declared after `frei`, so it is destroyed first: the mutex is released before this thread
      // waits for the interpreter lock. In the reverse order a thread could hold the mutex while
      // waiting for the interpreter lock, and block another that holds the interpreter lock and
      // waits for the mutex.
      std::shared_lock<std::shared_mutex> sperre(mutex_);
      if (plugin_ == nullptr) {
        // Only noted here, since raising needs the interpreter lock, which comes back at the end
        // of this block.
        zu = true;
      } else {
        arbeit(&a);
      }
    }
    if (zu) geschlossen();
    a.pruefe();
  }

  void schliesse() {
    // The exclusive lock is granted only when no call holds the shared one, so the handle is not
    // closed under a running call. Calls that get the mutex later see the null pointer and raise
    // "the checker is closed".
    std::unique_lock<std::shared_mutex> sperre(mutex_);
    if (plugin_ != nullptr) tavo_close(plugin_);
    plugin_ = nullptr;
  }

  // Builds, fills and validates one case. REQUIRES: the lock is free and the
  // plug-in open.
  Result pruefeFall(int kind, const std::string& period, const std::string& finanzamt,
                    const std::string& version, bool svz, const std::vector<FeldWert>& felder,
                    bool mitRechnung, Ausgang* a) {
    // Frees the case on each way out, including a field that is refused halfway through.
    FallHalter fall;
    a->setze(tavo_case_new(kind, period.c_str(), finanzamt.c_str(), version.c_str(), &fall.h));
    if (a->ok() && svz) a->setze(tavo_case_set_svz(fall.h, 1));
    for (const FeldWert& f : felder) {
      // Stops at the first failure so that its message is the one raised; a later successful call
      // would reset the status to TAVO_OK.
      if (!a->ok()) break;
      a->setze(tavo_case_set_field(fall.h, f.name.c_str(), f.index, f.nr1, f.nr2, f.wert.c_str()));
    }
    Result e;
    if (!a->ok()) return e;
    return validiere(fall.h, mitRechnung, a);
  }

  Result validiere(tavo_case* fall, bool mitRechnung, Ausgang* a) {
    ErgebnisHalter ergebnis;
    a->setze(tavo_validate(plugin_, fall, &ergebnis.h));
    // The empty Result is only a placeholder. Callers must look at `a` before they use what is
    // returned.
    if (!a->ok()) return Result();
    Result e = leseErgebnis(ergebnis.h);
    if (mitRechnung) {
      RechnungHalter rechnung;
      // Takes the result of the validation as well as the case, so it can only run after
      // tavo_validate. If it fails, the findings already read are dropped too.
      a->setze(tavo_check_arithmetic(fall, ergebnis.h, &rechnung.h));
      if (!a->ok()) return Result();
      e.arithmetic = leseRechnung(rechnung.h);
    }
    tavo_case_info info;
    // The one status here that is not recorded: without the case info, `kind` stays 0 and `period`
    // empty, and the validation still counts.
    if (tavo_case_get_info(fall, &info) == TAVO_OK) {
      e.kind = info.kind;
      e.period = info.period;
    }
    return e;
  }

  // A reader's entry as a result: a case validated, or the input error. A
  // kind and year without a validation service is an input error of its case,
  // as in tavo. False at the end.
  bool liesEintrag(tavo_entry& eintrag, bool mitRechnung, Result* e, Ausgang* a) {
    // Takes over the entry's case before anything else, so it is freed on each return below.
    FallHalter fall(eintrag.c);
    if (eintrag.kind == TAVO_ENTRY_END) return false;
    // The line of the input error where there is one, else of the case.
    e->line = eintrag.error_line != 0 ? eintrag.error_line : eintrag.line;
    if (eintrag.kind == TAVO_ENTRY_CASE) e->case_number = eintrag.number;
    if (eintrag.error != nullptr) e->error = std::string(eintrag.error);
    // An entry without a case is complete with its line and error, and reading goes on with the
    // next one.
    if (fall.h == nullptr) return true;
    const int nummer = eintrag.number;
    const long zeile = eintrag.line;
    *e = validiere(fall.h, mitRechnung, a);
    // The assignment above replaced the whole Result, including the case number and line set
    // earlier, so both are filled in again.
    e->case_number = nummer;
    e->line = zeile;
    // Clearing the status keeps imPlugin from raising, so one unsupported case does not end the
    // iteration: Python gets a Result with `error` set and can ask for the next. Other failures
    // keep their status and raise.
    if (a->status == TAVO_E_UNSUPPORTED) {
      e->error = a->meldung;
      a->status = TAVO_OK;
    }
    return true;
  }

  template <typename F>
  std::string frageJson(F&& frage) {
    char* json = nullptr;
    imPlugin([&](Ausgang* a) { a->setze(frage(&json)); });
    // Copied before tavo_free, as the buffer comes from the C interface. A failed call has already
    // raised in imPlugin and does not get here.
    std::string text(json);
    tavo_free(json);
    return text;
  }

  // Null means closed. Read it only under `mutex_`, shared or exclusive; the functions run by
  // imPlugin rely on the shared lock already held there.
  tavo_plugin* plugin_ = nullptr;
  std::shared_mutex mutex_;  // shared by calls, exclusive for close
};

// Reads a case file case by case, validating each case as it comes. A
// signal's exception (KeyboardInterrupt) is raised between cases, also
// inside list(), and while the reader waits for input: the reader asks the
// interpreter's signal handlers and is cancelled when one raises.
class FileResults {
 public:
  // Raises the OSError of a file that cannot be opened, or of a folder, as
  // Python's open() does; what goes wrong later is a result of its own.
  FileResults(std::shared_ptr<Checker> checker, const std::string& pfad, bool mitRechnung)
      : checker_(std::move(checker)), pfad_(pfad), mitRechnung_(mitRechnung) {
    // Without blocking on a pipe that has no writer yet.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    int fehler = 0;
    if (fd < 0) {
      fehler = errno;
    } else {
      if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) fehler = EISDIR;
      ::close(fd);
    }
    if (fehler != 0) {
      errno = fehler;
      PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, pfadText(pfad).ptr());
      throw py::error_already_set();
    }
    Ausgang a;
    a.setze(tavo_reader_open_file(pfad.c_str(), &leser_.h));
    a.pruefe();
    tavo_reader_set_cancel_check(leser_.h, &FileResults::fragSignale, this);
  }
  ~FileResults() {
    Py_XDECREF(signal_.typ);
    Py_XDECREF(signal_.wert);
    Py_XDECREF(signal_.spur);
  }

  Result next() {
    // A signal that came since the last case: list() and other loops in C
    // run no bytecode that would raise it.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    // One caller at a time, waited for without the interpreter lock: the
    // caller inside may need it for the signal handlers.
    std::unique_lock<std::mutex> sperre(mutex_, std::defer_lock);
    {
      py::gil_scoped_release frei;
      sperre.lock();
    }
    Result e;
    bool weiter = false;
    try {
      weiter = !fertig_ && checker_->naechstes(leser_.h, mitRechnung_, &e);
    } catch (py::error_already_set&) {
      if (signal_.typ == nullptr) throw;
      // The reader was cancelled for the signal's exception: that one is
      // raised.
      PyErr_Restore(signal_.typ, signal_.wert, signal_.spur);
      signal_ = Signal();
      throw py::error_already_set();
    }
    if (!weiter) {
      fertig_ = true;
      throw py::stop_iteration();
    }
    ++gelesen_;
    return e;
  }

  std::string repr() {
    long gelesen = 0;
    bool fertig = false;
    {
      // As in next(): a caller inside may need the interpreter lock.
      py::gil_scoped_release frei;
      std::lock_guard<std::mutex> sperre(mutex_);
      gelesen = gelesen_;
      fertig = fertig_;
    }
    return "FileResults(path=" + std::string(py::repr(pfadText(pfad_))) +
           ", results_read=" + std::to_string(gelesen) + ", done=" + (fertig ? "True" : "False") +
           ")";
  }

 private:
  // Runs the interpreter's signal handlers on the thread that waits in the
  // reader; the exception one raises is kept for next().
  static int fragSignale(void* daten) {
    FileResults* f = static_cast<FileResults*>(daten);
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() == 0) return 0;
    if (f->signal_.typ == nullptr) {
      PyErr_Fetch(&f->signal_.typ, &f->signal_.wert, &f->signal_.spur);
    } else {
      PyErr_Clear();
    }
    return 1;
  }

  struct Signal {
    PyObject* typ = nullptr;
    PyObject* wert = nullptr;
    PyObject* spur = nullptr;
  };

  std::shared_ptr<Checker> checker_;
  const std::string pfad_;
  const bool mitRechnung_;
  LeserHalter leser_;
  std::mutex mutex_;
  bool fertig_ = false;
  long gelesen_ = 0;
  Signal signal_;
};

// The repr of a value object: Name(member=repr, ...).
class Darstellung {
 public:
  explicit Darstellung(const char* name) : text_(name) { text_ += '('; }
  template <typename T>
  Darstellung& mit(const char* name, const T& wert) {
    if (!erstes_) text_ += ", ";
    erstes_ = false;
    text_ += name;
    text_ += '=';
    text_ += std::string(py::repr(py::cast(wert)));
    return *this;
  }
  std::string fertig() const { return text_ + ")"; }

 private:
  std::string text_;
  bool erstes_ = true;
};

std::string findingRepr(const Finding& f) {
  return Darstellung("Finding")
      .mit("key", f.key)
      .mit("number", f.number)
      .mit("text", f.text)
      .mit("field", f.field)
      .mit("index", f.index)
      .mit("nr1", f.nr1)
      .mit("nr2", f.nr2)
      .mit("line", f.line)
      .mit("label", f.label)
      .mit("value", f.value)
      .mit("message", f.message)
      .fertig();
}

std::string resultRepr(const Result& r) {
  Darstellung d("Result");
  if (r.case_number) d.mit("case", r.case_number).mit("line", r.line);
  if (r.error) return d.mit("error", r.error).fertig();
  d.mit("kind", r.kind).mit("period", r.period).mit("passed", r.passed).mit("code", r.code);
  d.mit("findings", r.findings);
  if (r.arithmetic) d.mit("arithmetic", r.arithmetic);
  return d.fertig();
}

// Docstrings.

constexpr char kFindingDoc[] = R"(One finding of the plug-in's validation of a return.

A finding names a field of the return (its name and position), the message
the plug-in reports about it, and what the official form calls that field.
A finding about the whole return names no field: ``field`` is None.

Example::

    >>> result = checker.validate(period="201104", finanzamt="2801", version="201101",
    ...                           fields={"09": "12345", "36": "190.00"})
    >>> f = result.findings[0]
    >>> f.key, f.number, f.field, f.value
    ('Kennzahl_Pflicht_fehlt', 90, '83', None)
)";

constexpr char kArithmeticFindingDoc[] = R"(One finding of the host's own arithmetic checks.

Example::

    >>> r = checker.validate(period="201103", finanzamt="2801", arithmetic=True,
    ...                      fields={"09": "12345", "35": "1000", "36": "190.00",
    ...                              "83": "200.00"})
    >>> [(f.key, f.field) for f in r.arithmetic.findings]
    [('Rechnung_Kz83_Abweichung', '83')]
)";

constexpr char kArithmeticDoc[] =
    R"(The host's arithmetic checks of an advance return (data kind 58).

Kennzahl 83 recomputed to the cent from the lines of the year's form, and
the entered taxes against their bases. They never change the plug-in's
result. Amounts are integer cents. Present on a Result when validate was
called with ``arithmetic=True``.

Example::

    >>> a = checker.validate(period="201103", finanzamt="2801", arithmetic=True,
    ...                      fields={"35": "1000", "36": "190.00", "83": "190.00"}
    ...                      ).arithmetic
    >>> a.computed_cent, a.entered_cent, a.difference_cent
    (19000, 19000, 0)
)";

constexpr char kResultDoc[] = R"(The result of validating one return.

From ``validate`` and ``validate_many`` a Result always holds a validation.
From ``validate_file`` it stands for one entry of the file: a case that was
validated (``case`` and ``line`` say where it stands), or an input error in
the file (``error`` says what is wrong; then nothing was validated).

Example::

    >>> r = checker.validate(period="201103", finanzamt="2801", version="201101",
    ...                      fields={"09": "12345", "83": "1900,00"})
    >>> r.passed, r.code, [f.key for f in r.findings]
    (False, 1, ['Kennzahl_Dezimalpunkt_fehlt', 'Kennzahl_Pflicht_fehlt'])
)";

constexpr char kFileResultsDoc[] =
    R"(An iterator over the results of a case file, one Result per entry.

Each case is read and validated when the iterator reaches it, so a file of
any size takes little memory. Made by ``Checker.validate_file``; it keeps
its checker's plug-in open while it is used.

Example::

    >>> for r in checker.validate_file("examples/typische_fehler.xml"):
    ...     print(r.case, r.error or r.passed)
    1 False
    ...
    7 zeitraum "2011-08" is not six digits (a four-digit year and a two-digit period code)
    8 the field "83" (index 0, nr1 1, nr2 1) appears twice
)";

}  // namespace

PYBIND11_MODULE(_plausa, m) {
  m.doc() = "The compiled part of the module plausa, on the C interface libtavo_c.so.";

  kError = PyErr_NewExceptionWithDoc(
      "plausa.Error", "The base of every exception the module raises.", nullptr, nullptr);
  py::tuple eingabeBasen = py::make_tuple(py::handle(kError), py::handle(PyExc_ValueError));
  kInputError = PyErr_NewExceptionWithDoc(
      "plausa.InputError",
      "An argument has the right type but a bad value (a period that is not six digits, a "
      "tax-office number of letters, an empty field name). Also a ValueError.",
      eingabeBasen.ptr(), nullptr);
  kUnsupportedError = PyErr_NewExceptionWithDoc(
      "plausa.UnsupportedError",
      "The plug-in has no service for the data kind and year; the message names what is "
      "supported.",
      kInputError, nullptr);
  py::tuple fundBasen = py::make_tuple(py::handle(kError), py::handle(PyExc_LookupError));
  kNotFoundError = PyErr_NewExceptionWithDoc(
      "plausa.NotFoundError",
      "The plug-in file, or a template the plug-in should have, is not there. Also a "
      "LookupError.",
      fundBasen.ptr(), nullptr);
  kPluginError = PyErr_NewExceptionWithDoc(
      "plausa.PluginError", "The plug-in cannot be loaded, or one of its services failed.", kError,
      nullptr);
  m.attr("Error") = py::handle(kError);
  m.attr("InputError") = py::handle(kInputError);
  m.attr("UnsupportedError") = py::handle(kUnsupportedError);
  m.attr("NotFoundError") = py::handle(kNotFoundError);
  m.attr("PluginError") = py::handle(kPluginError);

  py::class_<Finding>(m, "Finding", kFindingDoc)
      .def_readonly("key", &Finding::key, "The message key (str), 'Kennzahl_Pflicht_fehlt'.")
      .def_readonly("number", &Finding::number,
                    "The message number (int); 0 where the plug-in gives a text instead.")
      .def_readonly("text", &Finding::text,
                    "The message number as text (str): '120', or 'ZeichenNichtImZeichensatz'.")
      .def_readonly("field", &Finding::field,
                    "The field or Kennzahl the finding names (str, '83'); None for a finding "
                    "about the whole return.")
      .def_readonly("raw_field", &Finding::raw_field,
                    "The field as the plug-in names it (str): also for a finding about the "
                    "whole return, where the plug-in writes seven question marks.")
      .def_readonly("index", &Finding::index, "The index of the field (int).")
      .def_readonly("nr1", &Finding::nr1, "The first number of the field's position (int).")
      .def_readonly("nr2", &Finding::nr2, "The second number of the field's position (int).")
      .def_readonly("message", &Finding::message, "The plug-in's message (str).")
      .def_readonly("line", &Finding::line,
                    "For a case from validate_file: the line of the field in the file, or the "
                    "case's line where the file does not hold the field (int); else 0.")
      .def_readonly("label", &Finding::label,
                    "What the year's form calls the field (str): the row text, with its "
                    "section heading where needed; the field name where the form does not "
                    "show it; None for a finding about the whole return. For display: it "
                    "follows the form of the year.")
      .def_readonly("value", &Finding::value,
                    "The field's value as it was given (str); for validate_file as the file "
                    "holds it. None when the return does not hold the field.")
      .def_property_readonly(
          "source", [](const Finding&) { return "plugin"; },
          "Who reported the finding (str): 'plugin'; the host's arithmetic checks report "
          "ArithmeticFinding with 'host'.")
      .def("__repr__", &findingRepr);

  py::class_<ArithmeticFinding>(m, "ArithmeticFinding", kArithmeticFindingDoc)
      .def_readonly("key", &ArithmeticFinding::key,
                    "The message key (str), 'Rechnung_Kz83_Abweichung'.")
      .def_readonly("field", &ArithmeticFinding::field,
                    "The Kennzahl it concerns (str, two digits, '83').")
      .def_readonly("message", &ArithmeticFinding::message, "The message, in German (str).")
      .def_property_readonly(
          "source", [](const ArithmeticFinding&) { return "host"; },
          "Who reported the finding (str): 'host'.")
      .def("__repr__", [](const ArithmeticFinding& f) {
        return Darstellung("ArithmeticFinding")
            .mit("key", f.key)
            .mit("field", f.field)
            .mit("message", f.message)
            .fertig();
      });

  py::class_<Arithmetic>(m, "Arithmetic", kArithmeticDoc)
      .def_readonly("applicable", &Arithmetic::applicable,
                    "False when there is nothing to compute (data kind 57, the SVZ period, a "
                    "year outside the table); then every amount is 0 (bool).")
      .def_readonly("computed_cent", &Arithmetic::computed_cent,
                    "Kennzahl 83 as computed, in cents (int).")
      .def_readonly("entered_cent", &Arithmetic::entered_cent,
                    "Kennzahl 83 as entered, in cents (int); None when absent or unreadable.")
      .def_readonly("difference_cent", &Arithmetic::difference_cent,
                    "Entered minus computed, in cents (int); None when it cannot be formed.")
      .def_readonly("tolerance_cent", &Arithmetic::tolerance_cent,
                    "The largest difference that is no finding, in cents (int).")
      .def_readonly("complete", &Arithmetic::complete,
                    "False when a line was left out of the sum (bool).")
      .def_readonly("findings", &Arithmetic::findings,
                    "The findings of the checks (list of ArithmeticFinding).")
      .def("__repr__", [](const Arithmetic& a) {
        return Darstellung("Arithmetic")
            .mit("applicable", a.applicable)
            .mit("computed_cent", a.computed_cent)
            .mit("entered_cent", a.entered_cent)
            .mit("difference_cent", a.difference_cent)
            .mit("tolerance_cent", a.tolerance_cent)
            .mit("complete", a.complete)
            .mit("findings", a.findings)
            .fertig();
      });

  py::class_<Result>(m, "Result", kResultDoc)
      .def_readonly("passed", &Result::passed,
                    "True when the plug-in returned 0 and reported no finding (bool).")
      .def_readonly("code", &Result::code,
                    "What the validation service returned: 0 passed, 1 findings (int).")
      .def_readonly("findings", &Result::findings,
                    "The plug-in's findings in the order it reported them (list of Finding).")
      .def_readonly("case", &Result::case_number,
                    "From validate_file: the case's number in its file, from 1 (int); None "
                    "for an input error outside any case and for validate.")
      .def_readonly("line", &Result::line,
                    "From validate_file: the line of the case, or of the input error (int); "
                    "else 0.")
      .def_readonly("error", &Result::error,
                    "From validate_file: what is wrong with this entry of the file (str); "
                    "None when the case was validated.")
      .def_readonly("kind", &Result::kind, "The data kind of the return, 57 or 58 (int).")
      .def_readonly("period", &Result::period, "The period of the return, 'YYYYZZ' (str).")
      .def_readonly("arithmetic", &Result::arithmetic,
                    "The host's arithmetic checks (Arithmetic) when they were asked for, "
                    "else None.")
      .def("__repr__", &resultRepr);

  py::class_<FileResults>(m, "FileResults", kFileResultsDoc)
      .def(
          "__iter__", [](py::object self) { return self; }, "Returns the iterator itself.")
      .def("__next__", &FileResults::next, "The next Result; StopIteration at the end of the file.")
      .def("__repr__", &FileResults::repr);

  // The checker's calls; plausa.Checker gives them their signatures and
  // documentation.
  py::class_<Checker, std::shared_ptr<Checker>>(m, "_Checker")
      .def(py::init<const std::optional<std::string>&>(), py::arg("path") = py::none())
      .def("_close", &Checker::close)
      .def_property_readonly("_closed", &Checker::closed)
      .def("_version",
           [](Checker& c, int art) { return c.version(static_cast<tavo_version_kind>(art)); })
      .def("_validate", &Checker::validate)
      .def("_validate_many", &Checker::validateMany)
      .def("_validate_file",
           [](std::shared_ptr<Checker> c, const std::string& datei, bool arithmetic) {
             if (c->closed()) wirf(TAVO_E_HANDLE, "the checker is closed");
             return std::unique_ptr<FileResults>(
                 new FileResults(c, pfadBytes(datei, "path"), arithmetic));
           })
      .def("_field",
           [](Checker& c, py::handle kind, py::handle year, py::handle name, py::handle nr1,
              py::handle nr2) {
             return c.field(ganzzahl(kind, "kind"), ganzzahl(year, "year"), text(name, "name"),
                            ganzzahl(nr1, "nr1"), ganzzahl(nr2, "nr2"));
           })
      .def("_forms",
           [](Checker& c, py::handle kind, py::handle year) {
             return c.forms(ganzzahl(kind, "kind"), ganzzahl(year, "year"));
           })
      .def("_template", [](Checker& c, py::handle kind, py::handle year, py::handle period) {
        std::optional<std::string> zeitraum;
        if (!period.is_none()) zeitraum = text(period, "period");
        return c.vorlage(ganzzahl(kind, "kind"), ganzzahl(year, "year"), zeitraum);
      });
  m.attr("VERSION_PRODUCT") = static_cast<int>(TAVO_VERSION_PRODUCT);
  m.attr("VERSION_FILE") = static_cast<int>(TAVO_VERSION_FILE);
  m.attr("VERSION_PATH") = static_cast<int>(TAVO_VERSION_PATH);
}
