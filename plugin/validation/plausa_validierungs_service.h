#ifndef PLAUSA_VALIDATION_PLAUSA_VALIDIERUNGS_SERVICE_H_
#define PLAUSA_VALIDATION_PLAUSA_VALIDIERUNGS_SERVICE_H_

#include <string>

#include "frame/validierungs_service.h"
#include "tavo/iface/service.h"
#include "tavo/logger.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

namespace plausa {

// The validation service the host calls once per tax case: the character set
// check as a gate, then the tax-case validator. Supports no options. There is
// one instance per loaded library (getValidierungsService); it keeps nothing
// of a run, so runs on different cases may proceed on different threads.
class PlausaValidierungsService : public tavo::pluginbasis::intern::ValidierungsService {
 public:
  PlausaValidierungsService();
  ~PlausaValidierungsService() override;
  PlausaValidierungsService(const PlausaValidierungsService&) = delete;
  PlausaValidierungsService& operator=(const PlausaValidierungsService&) = delete;

  // 0 when the case passed every check, 1 when findings were added to
  // `ergebnis`. A case refused by the character set check gets only those
  // findings. `pruefModus`, `kontext` and `reserviert` are ignored.
  int validate(tavo::data::TaVoSteuerFallBase& fall, const Unterfallart& unterfallart,
               int pruefModus, PruefErgebnis& ergebnis, const std::string& kontext,
               void* reserviert) override;

  // Always 0.
  int getStatus(int a, int b, const std::string& c, void* d) override;

 private:
  tavo::tools::Logger* logger;  // owned by the host; null: no trace
};

// The one service of this library, created on the first call (also when two
// threads ask at once) and deleted when the library is unloaded. The host
// must not delete it.
tavo::tavoplugin::iface::IService* getValidierungsService();

}  // namespace plausa

#endif  // PLAUSA_VALIDATION_PLAUSA_VALIDIERUNGS_SERVICE_H_
