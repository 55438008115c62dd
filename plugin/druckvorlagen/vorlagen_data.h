#ifndef PLAUSA_DRUCKVORLAGEN_VORLAGEN_DATA_H_
#define PLAUSA_DRUCKVORLAGEN_VORLAGEN_DATA_H_

#include <cstddef>

#include "tavo/iface/druckvorlagen_service.h"

namespace plausa {
namespace intern {

// One print template of the store: the zlib stream (RFC 1950) of the whole
// document and the record the services hand out with it. The streams are
// constant data written at build time by vorlagen_packer from
// vorlagen/vorlagen.tsv and the documents; nothing inflates them at run time.
// The records hold strings and are built by static initialisation, so the
// store must not be read from another unit's static initialiser; after that it
// never changes and may be read from any thread.
struct Druckvorlage {
  const unsigned char* daten;  // first byte of the stream
  int datenLaenge;             // bytes of the stream
  DruckvorlagenInfo info;      // info.laenge: bytes of the inflated document
};

// The entries in the order of the table; generated into the build directory.
extern const Druckvorlage kDruckvorlagen[];
extern const std::size_t kDruckvorlagenAnzahl;

}  // namespace intern
}  // namespace plausa

#endif  // PLAUSA_DRUCKVORLAGEN_VORLAGEN_DATA_H_
