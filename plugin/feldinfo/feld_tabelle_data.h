#ifndef PLAUSA_FELDINFO_FELD_TABELLE_DATA_H_
#define PLAUSA_FELDINFO_FELD_TABELLE_DATA_H_

#include <cstddef>
#include <cstdint>

namespace plausa {

// The fields of every form and year. A row names a field of one form: 36
// bytes, the name in place so that the rows are constant data needing no
// start-up code. The years refer to rows, and a row serves every year whose
// form has the field, so each (form, field) pair is stored once.
struct FeldDataContainer {
  std::uint32_t sortId;  // sort id of the form: 57001 "USt1H", 58001 "USt1A"
  char feldkennung[32];  // Feldkennung, at most 31 characters
};

// One tax year: first the rows of "USt1H", then those of "USt1A"; each form's
// Kennzahlen ascending, then its address and record fields. `nachName` holds
// the same rows ordered by Feldkennung (byte-wise), the rows of one
// Feldkennung in the order of `felder`: the index the look-ups search.
struct FeldJahrDataContainer {
  std::int32_t jahr;
  std::size_t anzahl;
  const FeldDataContainer* const* felder;
  const FeldDataContainer* const* nachName;
};

// The years 2008 to 2013, in this order.
extern const FeldJahrDataContainer kFeldJahre[];
extern const std::size_t kFeldJahreAnzahl;

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_TABELLE_DATA_H_
