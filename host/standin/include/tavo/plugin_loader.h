#ifndef TAVO_PLUGIN_LOADER_H_
#define TAVO_PLUGIN_LOADER_H_

#include <memory>
#include <string>

#include "tavo/export.h"
#include "tavo/iface/service.h"
#include "tavo/tavo_plugin.h"

namespace tavo {
namespace host {

// Loads a plug-in library with dlopen and drives it as a host does: finds
// tavo_plugin_initialize with dlsym, registers the plug-in into its own
// registration object, and obtains services through the factories the
// registration named. Failures are values with a text a user can act on.
// The library stays loaded while the loader lives.
class TAVO_HOST_API PluginLoader {
 public:
  PluginLoader();
  ~PluginLoader();  // withdraws its data-service source, unloads the library
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  // dlopen of `pfad`; false with a message when it cannot be loaded.
  bool oeffnen(const std::string& pfad, std::string* fehler);
  // Calls tavo_plugin_initialize with the loader's registration object (again
  // on every call) and makes this plug-in the source of the host's data
  // services. With several loaders the one registered last is the source;
  // when it is destroyed, the source passes back to the newest loader still
  // alive.
  bool registrieren(std::string* fehler);
  // oeffnen, then registrieren.
  bool laden(const std::string& pfad, std::string* fehler);

  // The address of an export, or null with a message.
  void* findeSymbol(const std::string& name, std::string* fehler) const;
  // Calls the factory of that name; null with a message when it is missing.
  // Who owns the service depends on its kind: the validation and the
  // field-information services are the plug-in's singletons, never deleted
  // (the host may keep them while the loader lives); the print-template and
  // the processing-information services are new on every call and belong to
  // the caller, who deletes them through EigenerService.
  tavo::tavoplugin::iface::IService* erzeugeService(const std::string& factoryName,
                                                    std::string* fehler) const;

  const tavo::tavoplugin::TavoPluginV1& getRegistrierung() const { return registrierung_; }
  const std::string& getPfad() const { return pfad_; }

 private:
  void* handle_;
  std::string pfad_;
  tavo::tavoplugin::TavoPluginV1 registrierung_;
};

// Deletes a service the host owns (see erzeugeService) through its
// IService; the one deleter for every such service.
struct ServiceLoescher {
  void operator()(tavo::tavoplugin::iface::IService* service) const { delete service; }
};
using EigenerService = std::unique_ptr<tavo::tavoplugin::iface::IService, ServiceLoescher>;

}  // namespace host
}  // namespace tavo

#endif  // TAVO_PLUGIN_LOADER_H_
