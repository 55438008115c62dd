#ifndef PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_
#define PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_

#include <bitset>
#include <map>
#include <vector>

#include "kennzahl/kennzahl_definition.h"
#include "kennzahl/kennzahl_meta_data.h"

namespace plausa {

// The compiled-in Kennzahl rules and pairs, loaded into memory. Built once
// per plan and never changed afterwards; a copyable value.
class KennzahlRepository {
 public:
  // Loads the 100 rule records under their numbers and the pairs in table
  // order.
  KennzahlRepository();
  KennzahlRepository(const KennzahlRepository&) = default;
  KennzahlRepository& operator=(const KennzahlRepository&) = default;
  virtual ~KennzahlRepository();

  // 0 and `out` filled when `kennzahl` has a record; -1 and `out` untouched
  // otherwise.
  int getKennzahlMetaData(int kennzahl, KennzahlMetaData& out) const;

  // The mandatory Kennzahlen in force in the four-digit tax year `jahr`.
  std::bitset<100> getPflichtKennzahlenFuerJahr(int jahr) const;

  std::vector<PAAR> getPaare() const;

 private:
  std::map<int, KennzahlDefinition> definitionen;
  std::vector<PAAR> paare;
};

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_
