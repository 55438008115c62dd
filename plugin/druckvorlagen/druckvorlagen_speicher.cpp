#include "druckvorlagen/druckvorlagen_speicher.h"

#include "gemeinsam/text.h"

namespace plausa {
namespace intern {

const Druckvorlage* findDruckvorlage(int datenart, int jahr) {
  // The records keep kind and year as text, so both numbers are converted once, before the loop,
  // and compared as strings.
  const std::string art = ::plausa::util::toString(datenart);
  const std::string jahrText = ::plausa::util::toString(jahr);
  for (std::size_t i = 0; i < kDruckvorlagenAnzahl; ++i) {
    const DruckvorlagenInfo& info = kDruckvorlagen[i].info;
    if (info.datenart == art && info.veranlagungszeitraum == jahrText) return &kDruckvorlagen[i];
  }
  return nullptr;
}

const Druckvorlage* findDruckvorlage(const std::string& dateiname) {
  for (std::size_t i = 0; i < kDruckvorlagenAnzahl; ++i) {
    if (kDruckvorlagen[i].info.dateiname == dateiname) return &kDruckvorlagen[i];
  }
  return nullptr;
}

}  // namespace intern
}  // namespace plausa
