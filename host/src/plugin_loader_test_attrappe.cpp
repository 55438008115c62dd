// A stand-in plug-in for the loader's tests. ATTRAPPE_MODUS in the
// environment selects how tavo_plugin_initialize behaves: unset registers one
// extension and answers true, "false" answers false, "wirft" throws. Built a
// second time with ATTRAPPE_OHNE_INITIALISIERUNG, without that export.
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tavo/iface/service.h"
#include "tavo/tavo_plugin.h"

namespace {

class AttrappenService : public tavo::tavoplugin::iface::IService {
 public:
  bool isAlive() const override { return true; }
};

}  // namespace

extern "C" {

#ifndef ATTRAPPE_OHNE_INITIALISIERUNG
bool tavo_plugin_initialize(tavo::tavoplugin::TavoPluginV1* plugin) {
  const char* modus = std::getenv("ATTRAPPE_MODUS");
  if (modus != nullptr && std::strcmp(modus, "false") == 0) return false;
  if (modus != nullptr && std::strcmp(modus, "wirft") == 0) {
    throw std::runtime_error("attrappe wirft");
  }
  plugin->setFileVersion("1, 2, 3, 4");
  tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung erweiterung({});
  erweiterung.setServiceFactoryName("attrappe_service");
  plugin->addErweiterung(erweiterung);
  return true;
}
#endif

tavo::tavoplugin::iface::IService* attrappe_service() { return new AttrappenService; }
tavo::tavoplugin::iface::IService* attrappe_null() { return nullptr; }
tavo::tavoplugin::iface::IService* attrappe_wirft() { throw std::runtime_error("fabrik wirft"); }

}  // extern "C"
