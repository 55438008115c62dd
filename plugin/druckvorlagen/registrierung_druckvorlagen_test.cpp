/*
 * Registers the print-template extensions with an empty plugin object and compares the resulting
 * list with the expected sequence, which the test builds from its own loops over year and kind.
 * The list index advances with the loops, so a wrong order fails as surely as a wrong entry. The
 * factory prefix is spelled out here and not taken from the shared constant, so changing that
 * constant shows up as a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/registrierung.h"
#include "tavo/erweiterung.h"
#include "tavo/tavo_plugin.h"

namespace plausa {
namespace {

using tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung;

// Fourteen records, 57 before 58 within each year from 2008 to 2014, each
// for one kind and year, with the standard flag and the factory's name.
TEST(RegistrierungDruckvorlagenTest, FourteenExtensionsInOrder) {
  tavo::tavoplugin::TavoPluginV1 plugin;
  registrierung::registriereDruckvorlagen(plugin);
  const auto& erweiterungen = plugin.getErweiterungen();
  ASSERT_EQ(14u, erweiterungen.size());
  // Position in the list: two entries a year, so 58 in 2010 is entry 2 * 2 + 1 = 5.
  std::size_t i = 0;
  for (int jahr = 2008; jahr <= 2014; ++jahr) {
    for (const int datenart : {57, 58}) {
      const std::string factory = "tavo_plugin_get_druckvorlagen_service_" +
                                  std::to_string(datenart) + "_" + std::to_string(jahr);
      SCOPED_TRACE(factory);
      const auto* erweiterung =
          dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(erweiterungen[i++].get());
      // The cast gives null for an extension of another type; stop before it is dereferenced.
      ASSERT_NE(nullptr, erweiterung);
      EXPECT_STREQ("druckvorlagen", erweiterung->getArt());
      EXPECT_EQ(factory, erweiterung->getServiceFactoryName());
      ASSERT_EQ(1u, erweiterung->getFlags().size());
      EXPECT_TRUE(erweiterung->getFlags().at(TAVO_ERWEITERUNG_FLAG_STANDARD));
      const auto& arten = erweiterung->getUnterstuetzteUnterfallArten();
      ASSERT_EQ(1u, arten.size());
      EXPECT_EQ(datenart, arten[0].first.getCode());
      const Veranlagungszeitraum& zeitraum = arten[0].second;
      EXPECT_EQ(jahr, zeitraum.getJahr());
      EXPECT_EQ(0, zeitraum.getArt());
      EXPECT_EQ(std::to_string(jahr), zeitraum.getWert());
      EXPECT_FALSE(zeitraum.isUngueltig());
    }
  }
}

}  // namespace
}  // namespace plausa
