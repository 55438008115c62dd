#ifndef PLAUSA_TESTS_PLUGIN_FIXTURE_H_
#define PLAUSA_TESTS_PLUGIN_FIXTURE_H_

// Loads libplausa.so (path in PLAUSA_TEST_PLUGIN) once per test program,
// registers it like a host and obtains services through the factory names
// the registration gave.

#include <gtest/gtest.h>

#include <string>

#include "plugin_pfad.h"
#include "tavo/erweiterung.h"
#include "tavo/iface/service.h"
#include "tavo/plugin_loader.h"

namespace plausa {
namespace e2e {

// The loader of the test program; unloads the library when the program ends.
inline tavo::host::PluginLoader& geladenesPlugin() {
  static tavo::host::PluginLoader loader;
  static const bool geladen = [] {
    std::string fehler;
    const bool ok = loader.laden(::pluginPfad(), &fehler);
    EXPECT_TRUE(ok) << fehler;
    return ok;
  }();
  (void)geladen;
  return loader;
}

// The factory name of the first extension of kind `art` ("validierung", ...).
inline std::string factoryVon(const tavo::tavoplugin::TavoPlugin& registrierung,
                              const std::string& art) {
  for (const auto& erweiterung : registrierung.getErweiterungen()) {
    if (art != erweiterung->getArt()) continue;
    const auto* service = dynamic_cast<const tavo::tavoplugin::TaVoServiceErweiterung*>(
        erweiterung.get());
    if (service != nullptr) return service->getServiceFactoryName();
  }
  ADD_FAILURE() << "no extension of kind " << art;
  return "";
}

// A service through the factory that the registration named for `art`.
inline tavo::tavoplugin::iface::IService* serviceVon(const std::string& art) {
  tavo::host::PluginLoader& loader = geladenesPlugin();
  std::string fehler;
  tavo::tavoplugin::iface::IService* service =
      loader.erzeugeService(factoryVon(loader.getRegistrierung(), art), &fehler);
  EXPECT_NE(nullptr, service) << fehler;
  return service;
}

}  // namespace e2e
}  // namespace plausa

#endif  // PLAUSA_TESTS_PLUGIN_FIXTURE_H_
