#ifndef PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_
#define PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kennzahl/kennzahl_definition.h"
#include "kennzahl/kennzahl_meta_data.h"

namespace plausa {

// The compiled-in Kennzahl rules and pairs. Built once per plan and never
// changed afterwards; a copyable value. The records stay in the constant
// tables, shared by every repository, and are found there by halving, so
// building and copying a repository allocates nothing.
class KennzahlRepository {
 public:
  // Takes the 100 rule records, ascending by number, and the pairs in table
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

  // The record of `kennzahl`, or null: what getKennzahlMetaData reads,
  // without the copy.
  const KennzahlDefinition* finde(int kennzahl) const;

  // The largest admissible value of a record of this repository as a number
  // (its maxWert read by util::toInt64), 0 when it has none.
  std::int64_t getObergrenze(const KennzahlDefinition& definition) const;

 private:
  // Whether the records are the compiled-in ones, whose figures are worked
  // out once per process.
  bool hatEingebauteRegeln() const;

  const KennzahlDefinition* definitionen;  // ascending by kennzahl
  std::size_t definitionenAnzahl;
  const PAAR* paare;
  std::size_t paareAnzahl;
};

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_REPOSITORY_H_
