#ifndef PLAUSA_FRAME_VALIDIERUNGS_SERVICE_H_
#define PLAUSA_FRAME_VALIDIERUNGS_SERVICE_H_

#include <map>
#include <set>
#include <string>

#include "frame/service.h"
#include "tavo/iface/validierungs_service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

// The base of validation services: options by key, settable only for the keys
// a derived service puts into `unterstuetzteOptionen`. validate stays for the
// derived service. Holds no lock: setOption must not run at the same time as
// another call on the same object.
class ValidierungsService : public Service,
                            public virtual tavo::tavoplugin::iface::IValidierungsService {
 public:
  ValidierungsService();
  ~ValidierungsService() override;

  // The stored value of `key`; false when it has none.
  bool getOption(const int& key) override;
  // Stores `value` when isOptionSupported(key), called virtually, answers
  // true; otherwise changes nothing and answers false.
  bool setOption(const int& key, bool value) override;
  bool isOptionSupported(const int& key) override;
  // Ignores its arguments and answers 4.
  int getStatus(int a, int b, const std::string& c, void* d) override;

 protected:
  std::map<int, bool> optionen;         // option values by key
  std::set<int> unterstuetzteOptionen;  // keys that setOption accepts
};

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_FRAME_VALIDIERUNGS_SERVICE_H_
