#ifndef TAVO_IFACE_DRUCKVORLAGEN_SERVICE_H_
#define TAVO_IFACE_DRUCKVORLAGEN_SERVICE_H_

#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/iface/service.h"
#include "tavo/unterfallart.h"

// The descriptive record of a print template.
struct DruckvorlagenInfo {
  std::string label;                 // five decimal numbers joined by points
  std::string datenart;              // "57" or "58"
  std::string veranlagungszeitraum;  // the year, four digits
  std::string dateiname;
  int laenge = 0;  // length of the uncompressed document
};

namespace tavo {
namespace tavoplugin {
namespace iface {

// Hands out a compressed (zlib) print template and its record. The bytes stay
// owned by the plug-in and valid until it is unloaded.
class TAVO_HOST_API IDruckvorlagenService : public virtual IService {
 public:
  ~IDruckvorlagenService() override;
  virtual bool getDruckvorlage(const Unterfallart& unterfallart,
                               const Veranlagungszeitraum& zeitraum, const unsigned char*& daten,
                               int& laenge) = 0;
  virtual bool getDruckvorlagenInfo(const Unterfallart& unterfallart,
                                    const Veranlagungszeitraum& zeitraum,
                                    DruckvorlagenInfo& info) = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_IFACE_DRUCKVORLAGEN_SERVICE_H_
