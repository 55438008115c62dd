#ifndef TAVO_PRUEF_ERGEBNIS_H_
#define TAVO_PRUEF_ERGEBNIS_H_

#include <string>
#include <vector>

#include "tavo/export.h"
#include "tavo/feld_schluessel.h"

namespace tavo {
namespace data {
class TaVoSteuerFallBase;
}
}  // namespace tavo

// The message key of a finding.
class TAVO_HOST_API MeldungsSchluessel {
 public:
  explicit MeldungsSchluessel(const std::string& name) : name(name) {}
  const std::string& getName() const { return name; }
  std::string name;
};

// The error number of a finding and its text (201 and "201", or 0 and
// "ZeichenNichtImZeichensatz").
class TAVO_HOST_API FehlerNummer {
 public:
  FehlerNummer(int nummer, const std::string& text) : text(text), nummer(nummer) {}
  const std::string& getText() const { return text; }
  int getNummer() const { return nummer; }
  std::string text;
  int nummer;
};

// Collects the findings of one validation, in the order they arrive, with
// every argument of the call that reported them.
class TAVO_HOST_API PruefErgebnis {
 public:
  struct Fehler {
    enum class Form { kListe, kName };
    Form form;
    std::string schluessel;  // message key
    int nummer;
    std::string nummerText;
    std::string feld;  // the list's text, or the field name
    int index;
    int nr1;
    int nr2;
    std::string text;  // the message, ISO 8859-15
  };

  PruefErgebnis();
  virtual ~PruefErgebnis();

  // The form with a field-key list.
  virtual bool addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                         const FeldSchluesselListe& felder, int index, int nr1, int nr2,
                         const std::string& text);
  // The form with index and field name.
  virtual bool addFehler(const MeldungsSchluessel& schluessel, const FehlerNummer& nummer,
                         int index, const std::string& feldName, int nr1, int nr2,
                         const std::string& text);
  virtual void setSteuerFall(const tavo::data::TaVoSteuerFallBase& fall);

  const std::vector<Fehler>& getFehler() const { return fehler_; }
  bool hatFehler() const { return !fehler_.empty(); }
  // The case last passed to setSteuerFall, or null.
  const tavo::data::TaVoSteuerFallBase* getSteuerFall() const { return fall_; }

 private:
  void reserviere();

  std::vector<Fehler> fehler_;
  const tavo::data::TaVoSteuerFallBase* fall_;
};

#endif  // TAVO_PRUEF_ERGEBNIS_H_
