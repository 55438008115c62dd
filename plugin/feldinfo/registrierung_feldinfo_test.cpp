/*
 * Runs the field-information registration against a real plug-in object and reads back the record
 * it added. The checks go from the record's type to its factory name and flags, then to the years
 * stored per Unterfallart, and end with a second registration on the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/registrierung.h"
#include "tavo/erweiterung.h"
#include "tavo/tavo_plugin.h"

namespace plausa {
namespace registrierung {
namespace {

TEST(RegistriereFeldInfoTest, AnnouncesBothKindsForTheYearsOfTheForms) {
  tavo::tavoplugin::TavoPluginV1 plugin;
  EXPECT_TRUE(registriereFeldInfo(plugin));
  // Fatal on purpose: index 0 below needs this one record.
  ASSERT_EQ(1u, plugin.getErweiterungen().size());
  const auto* erweiterung =
      dynamic_cast<const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung*>(
          plugin.getErweiterungen()[0].get());
  ASSERT_NE(nullptr, erweiterung);
  EXPECT_STREQ("feldinfo", erweiterung->getArt());
  EXPECT_EQ("PLUGIN_NAMESPACE_get_feldinfo_service_instance", erweiterung->getServiceFactoryName());
  EXPECT_TRUE(erweiterung->getFlags().empty());

  // Vectors compare in order, so each kind must list these years ascending and each exactly once.
  const std::vector<std::string> kJahre = {"2008", "2009", "2010", "2011", "2012", "2013"};
  std::vector<int> arten;
  for (const auto& eintrag : erweiterung->getZeitraeume()) {
    arten.push_back(eintrag.first.getCode());
    std::vector<std::string> jahre;
    for (const Veranlagungszeitraum& vz : eintrag.second) jahre.push_back(vz.getWert());
    // The code is printed on failure to tell which kind has the wrong years.
    EXPECT_EQ(kJahre, jahre) << eintrag.first.getCode();
  }
  EXPECT_EQ((std::vector<int>{57, 58}), arten);

  EXPECT_TRUE(registriereFeldInfo(plugin));  // again: the same record once more
  EXPECT_EQ(2u, plugin.getErweiterungen().size());
}

}  // namespace
}  // namespace registrierung
}  // namespace plausa
