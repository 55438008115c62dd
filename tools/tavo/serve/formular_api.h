#ifndef TAVO_TOOLS_SERVE_FORMULAR_API_H_
#define TAVO_TOOLS_SERVE_FORMULAR_API_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tavo/druck/druck.h"
#include "tavo/fall_leser.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/formular_aufbau.h"

namespace tavo {
namespace serve {

// The answer to one API request.
struct Antwort {
  int status = 200;
  std::string typ = "application/json";
  std::string koerper;
  std::string dateiname;  // set: the body is offered as a download of this name
};

// The JSON API of `tavo serve`, apart from HTTP: each operation takes what
// the request brought and gives the answer. Checks cases through the
// session, which must outlive it; safe to call from any number of threads at
// once.
class FormularApi {
 public:
  explicit FormularApi(const tavo::sitzung::Sitzung& sitzung);

  // GET /api/arten: the kinds with their years (those with a validation
  // service) and their period codes.
  Antwort getArten() const;
  // GET /api/formular: the layout of the form with each field's format and
  // length from the field-information service and its label from the
  // template; computed amounts as fields of the kind "berechnet".
  Antwort getFormular(const std::string& unterfallart, const std::string& zeitraum) const;
  // POST /api/validate: a JSON case; the answer has the members of a
  // `validate --format json` line.
  Antwort validiere(const std::string& json) const;
  // POST /api/rechnung: a JSON case recomputed by the host's arithmetic
  // checks: {"arithmetic": Kz 83 computed, entered, their difference, or
  // null, "findings": the host's findings}, as `validate --arithmetic`
  // writes them, and "druck": the amounts the print computes, each
  // {"name", "cent" or null}, by the name the layout gives them.
  Antwort rechne(const std::string& json) const;
  // POST /api/laden: a case file's bytes; every case's result and, for a
  // file of one case, the case itself to fill the form.
  Antwort ladeDatei(const std::string& dateiname, const std::string& inhalt) const;
  // POST /api/fall: a JSON case as a case file to download.
  Antwort getFallDatei(const std::string& json) const;
  // GET /api/print?fall=JSON or POST /api/print: the PDF of a JSON case through the print engine; a
  // case with findings as a draft with a page of its findings.
  Antwort drucke(const std::string& json) const;

  // A 4xx answer {"error": text}.
  static Antwort fehler(int status, const std::string& text);

 private:
  // The layout of the form of a kind and period (built once), or null
  // with a message.
  const tavo::sitzung::FormularAufbau* getAufbau(int unterfallart, const std::string& zeitraum,
                                                 std::string* text) const;
  // A JSON case read and checked; false with the answer when it cannot be.
  // The layout of a form of the host's years from its year table, in the
  // shape of getFormular's.
  static Antwort getHostFormular(int art, const std::string& zeitraum);

  struct Pruefung {
    tavo::host::FallEintrag eintrag;
    tavo::sitzung::Ergebnis ergebnis;
    const tavo::sitzung::FormularAufbau* aufbau = nullptr;  // for labels; may be null
  };
  bool pruefeFall(const std::string& json, const tavo::sitzung::Optionen& optionen,
                  Pruefung* pruefung, Antwort* antwort) const;
  // The template of a kind and period prepared for printing, shared; null
  // with a message.
  std::shared_ptr<const tavo::druck::Formular> getDruckFormular(int unterfallart,
                                                                const std::string& zeitraum,
                                                                std::string* text) const;
  // Turns a JSON case into a case file and reads it back with the case
  // reader, so that it meets the rules of case files; false with the answer.
  bool leseFall(const std::string& json, std::string* datei, tavo::host::FallEintrag* eintrag,
                Antwort* antwort) const;

  const tavo::sitzung::Sitzung& sitzung_;
  mutable std::mutex mutex_;  // guards the prepared templates
  mutable std::map<std::pair<int, std::string>, std::shared_ptr<const tavo::druck::Formular>>
      druckFormulare_;
};

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_FORMULAR_API_H_
