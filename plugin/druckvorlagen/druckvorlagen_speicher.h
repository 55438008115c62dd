#ifndef PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SPEICHER_H_
#define PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SPEICHER_H_

#include <string>

#include "druckvorlagen/vorlagen_data.h"

namespace plausa {
namespace intern {

// Look-ups in the template store. The entries are constant and live until
// the library is unloaded; the answers may be kept that long.

// The first entry of data kind `datenart` and year `jahr`, or null.
const Druckvorlage* findDruckvorlage(int datenart, int jahr);

// The entry of the document `dateiname`, or null.
const Druckvorlage* findDruckvorlage(const std::string& dateiname);

}  // namespace intern
}  // namespace plausa

#endif  // PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SPEICHER_H_
