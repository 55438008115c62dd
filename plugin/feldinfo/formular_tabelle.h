#ifndef PLAUSA_FELDINFO_FORMULAR_TABELLE_H_
#define PLAUSA_FELDINFO_FORMULAR_TABELLE_H_

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "feldinfo/data_tabelle.h"
#include "feldinfo/formular_key.h"
#include "feldinfo/formular_satz.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/unterfallart.h"

namespace plausa {

// The forms (Vordrucke) of each tax year with their Unterfallart and sort id.
// Each object copies the compiled-in rows into indexes of its own when it is
// constructed and is read-only afterwards, so its queries may run
// concurrently. Queries use the year of a period only and answer with copies;
// a year, sort id or Unterfallart without a form gives an empty answer.
class FormularTabelle : public DataTabelle {
 public:
  FormularTabelle();
  ~FormularTabelle() override;
  FormularTabelle(const FormularTabelle&) = delete;
  FormularTabelle& operator=(const FormularTabelle&) = delete;

  // The form of the year and sort id, else the default form (numbers 0, no name).
  FormularSatz findByJahrAndSortId(const Veranlagungszeitraum& vz, unsigned long sortId) const;
  // The forms of the year and Unterfallart, in row order.
  std::vector<FormularSatz> findByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                                      const Unterfallart& unterfallArt) const;
  // One period (year, format "YYYY") per form of the Unterfallart, years ascending.
  std::list<Veranlagungszeitraum> getSupportedVeranlagungszeitraeume(
      const Unterfallart& unterfallArt) const;
  // The Unterfallarten of all forms.
  std::set<Unterfallart> getUnterfallArten() const;
  bool checkByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                  const Unterfallart& unterfallArt) const;
  bool checkByUnterfallArt(const Unterfallart& unterfallArt) const;
  // The name of findByJahrAndSortId's form; empty when there is none.
  std::string findVordruckNameByJahrAndSortId(const Veranlagungszeitraum& vz,
                                              unsigned long sortId) const;

 private:
  std::map<FormularKey, FormularSatz> nachSortId;
  std::map<int, std::vector<FormularSatz>> nachJahr;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FORMULAR_TABELLE_H_
