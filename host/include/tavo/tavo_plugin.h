#ifndef TAVO_TAVO_PLUGIN_H_
#define TAVO_TAVO_PLUGIN_H_

#include <memory>
#include <string>
#include <vector>

#include "tavo/erweiterung.h"
#include "tavo/export.h"

namespace tavo {
namespace tavoplugin {

// The registration object a plug-in fills in tavo_plugin_initialize: its
// versions and, as copies in call order, every extension it adds.
class TAVO_HOST_API TavoPlugin {
 public:
  TavoPlugin();
  virtual ~TavoPlugin();
  TavoPlugin(const TavoPlugin&) = delete;
  TavoPlugin& operator=(const TavoPlugin&) = delete;

  virtual void setProduktVersion(const std::string& version);
  virtual void setFileVersion(const std::string& version);
  virtual void addErweiterung(const TaVoErweiterung& erweiterung);

  const std::string& getProduktVersion() const { return produktVersion_; }
  const std::string& getFileVersion() const { return fileVersion_; }
  const std::vector<std::unique_ptr<TaVoErweiterung>>& getErweiterungen() const {
    return erweiterungen_;
  }

 private:
  std::string produktVersion_;
  std::string fileVersion_;
  std::vector<std::unique_ptr<TaVoErweiterung>> erweiterungen_;
};

class TAVO_HOST_API TavoPluginV1 : public TavoPlugin {
 public:
  TavoPluginV1();
  ~TavoPluginV1() override;
};

}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_TAVO_PLUGIN_H_
