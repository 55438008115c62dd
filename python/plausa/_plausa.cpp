// The Python module plausa over the C interface (tavo_c.h). Every call into
// the plug-in runs with the interpreter lock released; a checker may be
// shared by threads, and closing it waits for the calls still running.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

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
  PyErr_SetString(art, meldung.c_str());
  throw py::error_already_set();
}

[[noreturn]] void eingabeFehler(const std::string& meldung) { wirf(TAVO_E_ARGUMENT, meldung); }

// A status and the calling thread's message, taken while the lock is free.
struct Ausgang {
  tavo_status status = TAVO_OK;
  std::string meldung;
  void setze(tavo_status s) {
    status = s;
    if (s != TAVO_OK) meldung = tavo_last_error();
  }
  bool ok() const { return status == TAVO_OK; }
  void pruefe() const {
    if (!ok()) wirf(status, meldung);
  }
};

struct Finding {
  std::string key;
  int number;
  std::string text;
  std::string field;
  int index;
  int nr1;
  int nr2;
  std::string message;
  long line;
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
  long line = 0;
  std::optional<std::string> error;
  int kind = 0;
  std::string period;
  std::optional<Arithmetic> arithmetic;  // when asked for
};

// Owns a C handle and ends it with its free function.
template <typename T, tavo_status (*Ende)(T*)>
struct Halter {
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

std::vector<FeldWert> leseFelder(const py::object& felder) {
  std::vector<FeldWert> liste;
  if (felder.is_none()) return liste;
  if (!py::isinstance<py::dict>(felder)) {
    eingabeFehler(
        "fields must be a dict of field name (or a tuple of name, index, nr1, nr2) "
        "to its value");
  }
  for (const auto& paar : felder.cast<py::dict>()) {
    FeldWert f;
    const py::handle schluessel = paar.first;
    if (py::isinstance<py::str>(schluessel)) {
      f.name = schluessel.cast<std::string>();
    } else if (py::isinstance<py::tuple>(schluessel) && py::len(schluessel) == 4) {
      try {
        std::tie(f.name, f.index, f.nr1, f.nr2) =
            schluessel.cast<std::tuple<std::string, int, int, int>>();
      } catch (const py::cast_error&) {
        eingabeFehler("a field key tuple is (name: str, index: int, nr1: int, nr2: int)");
      }
    } else {
      eingabeFehler("a field key is a name or a tuple (name, index, nr1, nr2), not " +
                    std::string(py::str(py::repr(schluessel))));
    }
    if (!py::isinstance<py::str>(paar.second)) {
      eingabeFehler("the value of field '" + f.name + "' is not a str");
    }
    f.wert = paar.second.cast<std::string>();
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
    e.findings.push_back(
        {b.key, b.number, b.text, b.field, b.index, b.nr1, b.nr2, b.message, b.line});
  }
  return e;
}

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
    py::gil_scoped_release frei;
    schliesse();
  }

  std::string version(tavo_version_kind art) {
    std::shared_lock<std::shared_mutex> sperre(mutex_);
    if (plugin_ == nullptr) geschlossen();
    const char* text = nullptr;
    tavo_version(plugin_, art, &text);
    return text != nullptr ? text : "";
  }

  Result validate(int kind, const std::string& period, const std::string& finanzamt,
                  const py::object& fields, const std::string& version, bool svz, bool arithmetic) {
    const std::vector<FeldWert> felder = leseFelder(fields);
    Result e;
    imPlugin([&](Ausgang* a) {
      e = pruefeFall(kind, period, finanzamt, version, svz, felder, arithmetic, a);
    });
    return e;
  }

  // Many returns with one release of the interpreter lock: threads gain
  // more from it than from one call per return. The first bad return
  // raises, named by its position.
  std::vector<Result> validateMany(const py::iterable& returns) {
    struct Auftrag {
      int kind = 58;
      std::string period, finanzamt, version;
      bool svz = false;
      bool arithmetic = false;
      std::vector<FeldWert> felder;
    };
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
          if (name == "kind") {
            a.kind = paar.second.cast<int>();
          } else if (name == "period") {
            a.period = paar.second.cast<std::string>();
          } else if (name == "finanzamt") {
            a.finanzamt = paar.second.cast<std::string>();
          } else if (name == "version") {
            a.version = paar.second.cast<std::string>();
          } else if (name == "svz") {
            a.svz = paar.second.cast<bool>();
          } else if (name == "arithmetic") {
            a.arithmetic = paar.second.cast<bool>();
          } else if (name == "fields") {
            a.felder = leseFelder(py::reinterpret_borrow<py::object>(paar.second));
          } else {
            eingabeFehler(nummer + "unknown argument '" + name + "'");
          }
        }
      } catch (const py::cast_error&) {
        eingabeFehler(nummer + "an argument has the wrong type");
      } catch (py::error_already_set& e) {
        if (!e.matches(kInputError)) throw;
        eingabeFehler(nummer + std::string(py::str(e.value())));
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
    imPlugin([&](Ausgang* a) {
      tavo_entry eintrag;
      a->setze(tavo_reader_next(leser, &eintrag));
      if (a->ok()) weiter = liesEintrag(eintrag, mitRechnung, e, a);
    });
    return weiter;
  }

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
  [[noreturn]] static void geschlossen() { wirf(TAVO_E_HANDLE, "the checker is closed"); }

  // Runs `arbeit` with the interpreter lock released and the plug-in held
  // open (close waits for it), then raises its failure.
  // REQUIRES: the interpreter lock is held.
  template <typename F>
  void imPlugin(F&& arbeit) {
    Ausgang a;
    bool zu = false;
    {
      py::gil_scoped_release frei;
      std::shared_lock<std::shared_mutex> sperre(mutex_);
      if (plugin_ == nullptr) {
        zu = true;
      } else {
        arbeit(&a);
      }
    }
    if (zu) geschlossen();
    a.pruefe();
  }

  void schliesse() {
    std::unique_lock<std::shared_mutex> sperre(mutex_);
    if (plugin_ != nullptr) tavo_close(plugin_);
    plugin_ = nullptr;
  }

  // Builds, fills and validates one case. REQUIRES: the lock is free and the
  // plug-in open.
  Result pruefeFall(int kind, const std::string& period, const std::string& finanzamt,
                    const std::string& version, bool svz, const std::vector<FeldWert>& felder,
                    bool mitRechnung, Ausgang* a) {
    FallHalter fall;
    a->setze(tavo_case_new(kind, period.c_str(), finanzamt.c_str(), version.c_str(), &fall.h));
    if (a->ok() && svz) a->setze(tavo_case_set_svz(fall.h, 1));
    for (const FeldWert& f : felder) {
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
    if (!a->ok()) return Result();
    Result e = leseErgebnis(ergebnis.h);
    if (mitRechnung) {
      RechnungHalter rechnung;
      a->setze(tavo_check_arithmetic(fall, ergebnis.h, &rechnung.h));
      if (!a->ok()) return Result();
      e.arithmetic = leseRechnung(rechnung.h);
    }
    tavo_case_info info;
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
    FallHalter fall(eintrag.c);
    if (eintrag.kind == TAVO_ENTRY_END) return false;
    // The line of the input error where there is one, else of the case.
    e->line = eintrag.error_line != 0 ? eintrag.error_line : eintrag.line;
    if (eintrag.kind == TAVO_ENTRY_CASE) e->case_number = eintrag.number;
    if (eintrag.error != nullptr) e->error = std::string(eintrag.error);
    if (fall.h == nullptr) return true;
    const int nummer = eintrag.number;
    const long zeile = eintrag.line;
    *e = validiere(fall.h, mitRechnung, a);
    e->case_number = nummer;
    e->line = zeile;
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
    std::string text(json);
    tavo_free(json);
    return text;
  }

  tavo_plugin* plugin_ = nullptr;
  std::shared_mutex mutex_;  // shared by calls, exclusive for close
};

// Reads a case file case by case, validating each case as it comes.
class FileResults {
 public:
  FileResults(std::shared_ptr<Checker> checker, const std::string& pfad, bool mitRechnung)
      : checker_(std::move(checker)), mitRechnung_(mitRechnung) {
    Ausgang a;
    a.setze(tavo_reader_open_file(pfad.c_str(), &leser_.h));
    a.pruefe();
  }

  Result next() {
    std::lock_guard<std::mutex> sperre(mutex_);  // one caller at a time
    Result e;
    if (fertig_ || !checker_->naechstes(leser_.h, mitRechnung_, &e)) {
      fertig_ = true;
      throw py::stop_iteration();
    }
    return e;
  }

 private:
  std::shared_ptr<Checker> checker_;
  const bool mitRechnung_;
  LeserHalter leser_;
  std::mutex mutex_;
  bool fertig_ = false;
};

std::string findingRepr(const Finding& f) {
  return "Finding(key=" + std::string(py::str(py::repr(py::str(f.key)))) +
         ", number=" + std::to_string(f.number) +
         ", field=" + std::string(py::str(py::repr(py::str(f.field)))) +
         ", index=" + std::to_string(f.index) + ", nr1=" + std::to_string(f.nr1) +
         ", nr2=" + std::to_string(f.nr2) +
         ", message=" + std::string(py::str(py::repr(py::str(f.message)))) + ")";
}

}  // namespace

PYBIND11_MODULE(_plausa, m) {
  m.doc() = "German VAT advance returns checked by the plausa plug-in (C interface tavo_c).";

  kError = PyErr_NewException("plausa.Error", nullptr, nullptr);
  py::tuple eingabeBasen = py::make_tuple(py::handle(kError), py::handle(PyExc_ValueError));
  kInputError = PyErr_NewException("plausa.InputError", eingabeBasen.ptr(), nullptr);
  kUnsupportedError = PyErr_NewException("plausa.UnsupportedError", kInputError, nullptr);
  py::tuple fundBasen = py::make_tuple(py::handle(kError), py::handle(PyExc_LookupError));
  kNotFoundError = PyErr_NewException("plausa.NotFoundError", fundBasen.ptr(), nullptr);
  kPluginError = PyErr_NewException("plausa.PluginError", kError, nullptr);
  m.attr("Error") = py::handle(kError);
  m.attr("InputError") = py::handle(kInputError);
  m.attr("UnsupportedError") = py::handle(kUnsupportedError);
  m.attr("NotFoundError") = py::handle(kNotFoundError);
  m.attr("PluginError") = py::handle(kPluginError);

  py::class_<Finding>(m, "Finding")
      .def_readonly("key", &Finding::key)
      .def_readonly("number", &Finding::number)
      .def_readonly("text", &Finding::text)
      .def_readonly("field", &Finding::field)
      .def_readonly("index", &Finding::index)
      .def_readonly("nr1", &Finding::nr1)
      .def_readonly("nr2", &Finding::nr2)
      .def_readonly("message", &Finding::message)
      .def_readonly("line", &Finding::line)
      .def("__repr__", &findingRepr);

  py::class_<ArithmeticFinding>(m, "ArithmeticFinding")
      .def_readonly("key", &ArithmeticFinding::key)
      .def_readonly("field", &ArithmeticFinding::field)
      .def_readonly("message", &ArithmeticFinding::message);

  py::class_<Arithmetic>(m, "Arithmetic")
      .def_readonly("applicable", &Arithmetic::applicable)
      .def_readonly("computed_cent", &Arithmetic::computed_cent)
      .def_readonly("entered_cent", &Arithmetic::entered_cent)
      .def_readonly("difference_cent", &Arithmetic::difference_cent)
      .def_readonly("tolerance_cent", &Arithmetic::tolerance_cent)
      .def_readonly("complete", &Arithmetic::complete)
      .def_readonly("findings", &Arithmetic::findings);

  py::class_<Result>(m, "Result")
      .def_readonly("passed", &Result::passed)
      .def_readonly("code", &Result::code)
      .def_readonly("findings", &Result::findings)
      .def_readonly("case", &Result::case_number)
      .def_readonly("line", &Result::line)
      .def_readonly("error", &Result::error)
      .def_readonly("kind", &Result::kind)
      .def_readonly("period", &Result::period)
      .def_readonly("arithmetic", &Result::arithmetic)
      .def("__repr__", [](const Result& r) {
        return "Result(passed=" + std::string(r.passed ? "True" : "False") +
               ", findings=" + std::to_string(r.findings.size()) +
               (r.error ? ", error=" + std::string(py::str(py::repr(py::str(*r.error)))) : "") +
               ")";
      });

  py::class_<FileResults>(m, "FileResults")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &FileResults::next);

  py::class_<Checker, std::shared_ptr<Checker>>(m, "Checker")
      .def(py::init<const std::optional<std::string>&>(), py::arg("path") = py::none())
      .def("close", &Checker::close)
      .def_property_readonly("closed", &Checker::closed)
      .def_property_readonly("product_version",
                             [](Checker& c) { return c.version(TAVO_VERSION_PRODUCT); })
      .def_property_readonly("file_version",
                             [](Checker& c) { return c.version(TAVO_VERSION_FILE); })
      .def_property_readonly("path", [](Checker& c) { return c.version(TAVO_VERSION_PATH); })
      .def("validate", &Checker::validate, py::kw_only(), py::arg("kind") = 58, py::arg("period"),
           py::arg("finanzamt"), py::arg("fields") = py::none(), py::arg("version") = "",
           py::arg("svz") = false, py::arg("arithmetic") = false)
      .def("validate_many", &Checker::validateMany, py::arg("returns"))
      .def(
          "validate_file",
          [](std::shared_ptr<Checker> c, const std::string& pfad, bool arithmetic) {
            if (c->closed()) wirf(TAVO_E_HANDLE, "the checker is closed");
            return std::unique_ptr<FileResults>(new FileResults(c, pfad, arithmetic));
          },
          py::arg("path"), py::kw_only(), py::arg("arithmetic") = false)
      .def("field", &Checker::field, py::arg("kind"), py::arg("year"), py::arg("name"),
           py::kw_only(), py::arg("nr1") = 0, py::arg("nr2") = 0)
      .def("forms", &Checker::forms, py::arg("kind"), py::arg("year"))
      .def("template", &Checker::vorlage, py::arg("kind"), py::arg("year"),
           py::arg("period") = py::none())
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](Checker& c, py::args) { c.close(); });
}
