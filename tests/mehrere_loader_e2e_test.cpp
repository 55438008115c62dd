// Several plug-in loaders in one process, as an embedding host may hold them:
// whichever is destroyed first, the loaders still loaded keep validating with
// the plug-in's field information, and the data services go only when the
// last loader goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "plausa/testing/test_faelle.h"
#include "plugin_fixture.h"
#include "tavo/daten_service.h"
#include "tavo/iface/validierungs_service.h"

namespace plausa {
namespace {

using tavo::host::PluginLoader;
using tavo::tavoplugin::iface::IValidierungsService;

// The findings of the typical case through `loader`'s validation service.
std::vector<std::string> befundeDurch(const PluginLoader& loader) {
  std::string fehler;
  auto* service = dynamic_cast<IValidierungsService*>(
      loader.erzeugeService(e2e::factoryVon(loader.getRegistrierung(), "validierung"), &fehler));
  if (service == nullptr) return {"no validation service: " + fehler};
  auto fall = testing::baueFall(testing::typischerFall());
  PruefErgebnis ergebnis;
  service->validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr);
  return testing::befunde(ergebnis);
}

bool hatDatenService() {
  std::unique_ptr<tavo::service::TaVoUfaVzDatenService> dienst(tavo::service::getUfaVzDatenService(
      Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ")));
  return dienst != nullptr && dienst->isKennzahl("35");
}

TEST(MehrereLoaderE2eTest, DestroyingOneNeverChangesTheOthersInAnyOrder) {
  for (int anzahl : {2, 3}) {
    std::vector<int> reihenfolge(static_cast<std::size_t>(anzahl));
    std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
    do {
      std::string spur = std::to_string(anzahl) + " loaders, destroyed in the order";
      for (int i : reihenfolge) spur += " " + std::to_string(i);
      SCOPED_TRACE(spur);
      std::vector<std::unique_ptr<PluginLoader>> loader;
      for (int i = 0; i < anzahl; ++i) {
        loader.emplace_back(new PluginLoader);
        std::string fehler;
        ASSERT_TRUE(loader.back()->laden(::pluginPfad(), &fehler)) << fehler;
      }
      for (int weg : reihenfolge) {
        loader[static_cast<std::size_t>(weg)].reset();
        for (const auto& bleibt : loader) {
          if (bleibt == nullptr) continue;
          EXPECT_EQ(std::vector<std::string>{}, befundeDurch(*bleibt));
        }
        const bool nochEiner =
            std::any_of(loader.begin(), loader.end(), [](const auto& l) { return l != nullptr; });
        EXPECT_EQ(nochEiner, hatDatenService());
      }
    } while (std::next_permutation(reihenfolge.begin(), reihenfolge.end()));
  }
}

// A loader that registers again becomes the newest; the older one stays
// behind it and takes over when it goes.
TEST(MehrereLoaderE2eTest, RegisteringAgainMakesTheLoaderTheNewest) {
  auto erster = std::make_unique<PluginLoader>();
  auto zweiter = std::make_unique<PluginLoader>();
  std::string fehler;
  ASSERT_TRUE(erster->laden(::pluginPfad(), &fehler)) << fehler;
  ASSERT_TRUE(zweiter->laden(::pluginPfad(), &fehler)) << fehler;
  ASSERT_TRUE(erster->registrieren(&fehler)) << fehler;
  erster.reset();
  EXPECT_EQ(std::vector<std::string>{}, befundeDurch(*zweiter));
  EXPECT_TRUE(hatDatenService());
  zweiter.reset();
  EXPECT_FALSE(hatDatenService());
}

}  // namespace
}  // namespace plausa
