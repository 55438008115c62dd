#ifndef TAVO_IFACE_VALIDIERUNGS_SERVICE_H_
#define TAVO_IFACE_VALIDIERUNGS_SERVICE_H_

#include <string>

#include "tavo/export.h"
#include "tavo/iface/service.h"
#include "tavo/unterfallart.h"

class PruefErgebnis;
namespace tavo {
namespace data {
class TaVoSteuerFallBase;
}
}  // namespace tavo

namespace tavo {
namespace tavoplugin {
namespace iface {

// Checks tax cases. validate answers 0 when the case passed, 1 when findings
// were added to `ergebnis`.
class TAVO_HOST_API IValidierungsService : public virtual IService {
 public:
  ~IValidierungsService() override;
  virtual bool getOption(const int& key) = 0;
  virtual bool setOption(const int& key, bool value) = 0;
  virtual bool isOptionSupported(const int& key) = 0;
  // `pruefModus`, `kontext` and `reserviert` belong to the host's protocol;
  // a plug-in may ignore them.
  virtual int validate(tavo::data::TaVoSteuerFallBase& fall, const Unterfallart& unterfallart,
                       int pruefModus, PruefErgebnis& ergebnis, const std::string& kontext,
                       void* reserviert) = 0;
  virtual int getStatus(int a, int b, const std::string& c, void* d) = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_IFACE_VALIDIERUNGS_SERVICE_H_
