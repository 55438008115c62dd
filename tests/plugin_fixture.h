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

// The loader of the test program, made at the first request.
inline tavo::host::PluginLoader*& geladenesPluginZeiger() {
  static tavo::host::PluginLoader* loader = nullptr;
  return loader;
}

inline tavo::host::PluginLoader& geladenesPlugin() {
  tavo::host::PluginLoader*& loader = geladenesPluginZeiger();
  if (loader == nullptr) {
    loader = new tavo::host::PluginLoader();
    std::string fehler;
    EXPECT_TRUE(loader->laden(::pluginPfad(), &fehler)) << fehler;
  }
  return *loader;
}

// Unloads the library after the last test, while the host library's own
// statics still live (a static loader would be destroyed after some of
// them).
class PluginUmgebung : public ::testing::Environment {
 public:
  void TearDown() override {
    delete geladenesPluginZeiger();
    geladenesPluginZeiger() = nullptr;
  }
};
inline const ::testing::Environment* const kPluginUmgebung =
    ::testing::AddGlobalTestEnvironment(new PluginUmgebung);

// The factory name of the first extension of kind `art` ("validierung", ...).
inline std::string factoryVon(const tavo::tavoplugin::TavoPlugin& registrierung,
                              const std::string& art) {
  for (const auto& erweiterung : registrierung.getErweiterungen()) {
    if (art != erweiterung->getArt()) continue;
    const auto* service =
        dynamic_cast<const tavo::tavoplugin::TaVoServiceErweiterung*>(erweiterung.get());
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
