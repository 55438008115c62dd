#ifndef PLAUSA_FELDINFO_FORMULAR_TABELLE_DATA_H_
#define PLAUSA_FELDINFO_FORMULAR_TABELLE_DATA_H_

#include <cstddef>
#include <cstdint>

namespace plausa {

// One form of one year; the name kept in place, so the rows are constant data.
struct FormularDataContainer {
  std::int32_t jahr;
  char vordruckName[12];  // at most 11 characters
  std::int32_t unterfallArt;
  std::uint32_t sortId;
  std::int32_t zusatzwert1;  // handed on to the host form unchanged
  std::int32_t zusatzwert2;
};

extern const FormularDataContainer kFormulare[];
extern const std::size_t kFormulareAnzahl;

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FORMULAR_TABELLE_DATA_H_
