#ifndef PLAUSA_FELDINFO_FELD_TABELLE_H_
#define PLAUSA_FELDINFO_FELD_TABELLE_H_

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "feldinfo/data_tabelle.h"
#include "feldinfo/feld.h"
#include "feldinfo/feld_jahr_key.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/formular.h"

namespace plausa {

struct FeldDataContainer;

// The rows of one Feldkennung in a year, in row order; they belong to the
// compiled-in data and stay valid.
struct FeldZeilen {
  const FeldDataContainer* const* anfang = nullptr;
  const FeldDataContainer* const* ende = nullptr;
  const FeldDataContainer* const* begin() const { return anfang; }
  const FeldDataContainer* const* end() const { return ende; }
  bool empty() const { return anfang == ende; }
};

// Which fields (Feldkennungen) each form has in each tax year. The rows and
// their per-year order by Feldkennung are compiled-in constants that the
// queries only read, so that any number of tables may be built and queried
// concurrently. Queries use the year of the period only; a year or
// field the table does not know gives an empty answer.
class FeldTabelle : public DataTabelle {
 public:
  FeldTabelle();
  ~FeldTabelle() override;
  FeldTabelle(const FeldTabelle&) = delete;
  FeldTabelle& operator=(const FeldTabelle&) = delete;

  // For every Feldkennung of `feldkennungen` (ascending) that the year has,
  // one pair (Feldkennung, form sort id) per form that holds it, in row order.
  std::list<std::pair<std::string, unsigned long>> findVordruckSortIdByFeldkennung(
      const Veranlagungszeitraum& vz, const std::set<std::string>& feldkennungen) const;

  // The rows behind findVordruckSortIdByFeldkennung for the set of the one
  // name `feldkennung`, in the same order and with the same trace lines, but
  // without building the set and the list; empty when the year lacks the
  // field.
  FeldZeilen findZeilenByFeldkennung(const Veranlagungszeitraum& vz,
                                     const std::string& feldkennung) const;

  // The Feldkennungen of the year on the form with the sort id of `formular`,
  // ascending.
  std::vector<std::string> findFelderByJahrAndVordruckIndex(
      const Veranlagungszeitraum& vz, const tavo::common::Formular& formular) const;

  // The fields of the year for the requested (Feldkennung, sort id) pairs.
  std::map<FeldJahrKey, Feld> findFelderByJahrAndFeldkennungen(
      const Veranlagungszeitraum& vz,
      const std::list<std::pair<std::string, unsigned long>>& felder) const;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_TABELLE_H_
