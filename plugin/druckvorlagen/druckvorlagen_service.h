#ifndef PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SERVICE_H_
#define PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SERVICE_H_

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/iface/service.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace intern {

// The print-template service of one data kind and year: hands out one
// compressed template of the store and a copy of its record, whatever it is
// asked. A new object for every request, owned by the host and destroyed
// through its IService; it holds nothing that changes, so any number of
// threads may call it at once.
class DruckvorlagenService : public tavo::tavoplugin::iface::IDruckvorlagenService {
 public:
  // `daten` (the `datenLaenge` bytes of a zlib stream) is borrowed and must
  // outlive the service and every caller that receives it; the entries of
  // the store do. `info` is copied.
  DruckvorlagenService(const unsigned char* daten, int datenLaenge, const DruckvorlagenInfo& info);
  ~DruckvorlagenService() override;

  // Both answer true; the data kind and the period are not read.
  bool getDruckvorlage(const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum,
                       const unsigned char*& strom, int& stromLaenge) override;
  bool getDruckvorlagenInfo(const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum,
                            DruckvorlagenInfo& ziel) override;
  bool isAlive() const override;

 private:
  const unsigned char* daten;
  int datenLaenge;
  DruckvorlagenInfo info;
};

// A new print-template service for `datenart` and `jahr`, handed over as its
// IService; the caller owns it. The service for (58, 2011) chooses between
// the templates of the two half-years by the period it is asked for. Null when
// the store holds no template for the pair.
tavo::tavoplugin::iface::IService* erzeugeDruckvorlagenService(int datenart, int jahr);

}  // namespace intern
}  // namespace plausa

#endif  // PLAUSA_DRUCKVORLAGEN_DRUCKVORLAGEN_SERVICE_H_
