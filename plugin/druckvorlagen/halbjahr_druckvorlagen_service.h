#ifndef PLAUSA_DRUCKVORLAGEN_HALBJAHR_DRUCKVORLAGEN_SERVICE_H_
#define PLAUSA_DRUCKVORLAGEN_HALBJAHR_DRUCKVORLAGEN_SERVICE_H_

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/iface/service.h"

// The print-template service of data kind 58 for 2011, whose form changed in
// the middle of the year: periods of the first half-year receive the template
// "2011HJ1_58.xml", all others "2011_58.xml".
namespace plausa {
namespace intern {

// Whether `zeitraum` lies in the first half of its year: for periods of kind
// 1, 2 and 4 when the month is 1 to 6, for kind 3 when the quarter is 41 or
// 42. A period of any other kind (a whole year among them) is no error: it
// answers false after one line at level 2 to the logger of the exports,
// which is fetched anew on every call.
bool isErstesHalbjahr(const Veranlagungszeitraum& zeitraum);

// A new service for (58, 2011), handed over as its IService; the caller owns
// it. Null when the store lacks either of the two templates.
tavo::tavoplugin::iface::IService* erzeugeHalbjahrDruckvorlagenService();

}  // namespace intern
}  // namespace plausa

#endif  // PLAUSA_DRUCKVORLAGEN_HALBJAHR_DRUCKVORLAGEN_SERVICE_H_
