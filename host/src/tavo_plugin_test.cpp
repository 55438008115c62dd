/*
 * Checks that a plug-in object owns independent copies of its extensions, keeps them in call order
 * and preserves the concrete kind of each. The extensions are built in inner scopes, added and
 * partly changed afterwards; the checks run once the originals are gone, so they can only see what
 * was copied. getArt and dynamic_cast show that clone() keeps the derived type behind the base
 * pointer.
 */
#include "tavo/tavo_plugin.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavo {
namespace tavoplugin {
namespace {

Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

TEST(TavoPluginTest, KeepsCopiesInCallOrder) {
  TavoPluginV1 plugin;
  ZeitraeumeNachUnterfallart zeitraeume{{Unterfallart(58), {jahr(2008), jahr(2009)}}};
  {
    TaVoValidierungsServiceErweiterung validierung(zeitraeume);
    validierung.setServiceFactoryName("f_validierung");
    validierung.addVorbedingung(Bedingung(0));
    plugin.addErweiterung(validierung);
    // Changes after the call do not reach the copy.
    validierung.setServiceFactoryName("geaendert");
    validierung.addVorbedingung(Bedingung(5));
    validierung.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, true);
  }
  {
    TaVoVerarbeitungsinformationserweiterung verarbeitung;
    verarbeitung.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, true);
    verarbeitung.fuegeAnwendungsfallHinzu("SorbelAnmeldung", "UStVA", Unterfallart(58), jahr(2008));
    plugin.addErweiterung(verarbeitung);
    plugin.addErweiterung(verarbeitung);  // the same record twice: two copies
    // Comes after both additions, so the copies must still list one use case each.
    verarbeitung.fuegeAnwendungsfallHinzu("x", "y", Unterfallart(57), jahr(2009));
  }
  {
    TaVoDruckvorlagenServiceErweiterung druck;
    druck.addUnterstuetzteUnterfallArt(Unterfallart(57), jahr(2014));
    plugin.addErweiterung(druck);
    TaVoFeldInfoDatenServiceErweiterung feldinfo(zeitraeume);
    plugin.addErweiterung(feldinfo);
  }

  const auto& e = plugin.getErweiterungen();
  // Five entries from four objects, since verarbeitung was added twice.
  ASSERT_EQ(5u, e.size());
  const char* const kArten[] = {"validierung", "verarbeitungsinformation",
                                "verarbeitungsinformation", "druckvorlagen", "feldinfo"};
  for (std::size_t i = 0; i < e.size(); ++i) EXPECT_STREQ(kArten[i], e[i]->getArt());
  EXPECT_NE(e[1].get(), e[2].get());

  // Casting to a reference throws std::bad_cast if the entry is of another kind, so no null check
  // is needed.
  const auto& validierung = dynamic_cast<const TaVoValidierungsServiceErweiterung&>(*e[0]);
  EXPECT_EQ("f_validierung", validierung.getServiceFactoryName());
  // Only the condition 0 from before the addition counts; the later 5 and the flag set after it
  // must be missing.
  ASSERT_EQ(1u, validierung.getVorbedingungen().size());
  EXPECT_EQ(0, validierung.getVorbedingungen()[0].getWert());
  EXPECT_TRUE(validierung.getFlags().empty());
  ASSERT_EQ(1u, validierung.getZeitraeume().size());
  const auto& jahre = validierung.getZeitraeume().at(Unterfallart(58));
  ASSERT_EQ(2u, jahre.size());
  // The years stay in the order given, so the last one is 2009.
  EXPECT_EQ("2009", jahre.back().getWert());

  const auto& verarbeitung = dynamic_cast<const TaVoVerarbeitungsinformationserweiterung&>(*e[1]);
  ASSERT_EQ(1u, verarbeitung.getAnwendungsfaelle().size());
  const auto& fall = verarbeitung.getAnwendungsfaelle()[0];
  EXPECT_EQ("SorbelAnmeldung", fall.verfahren);
  EXPECT_EQ("UStVA", fall.datenart);
  EXPECT_EQ(58, fall.unterfallart.getCode());
  EXPECT_EQ("2008", fall.zeitraum.getWert());
  // The key 0 is the value of TAVO_ERWEITERUNG_FLAG_STANDARD, the one flag set on this extension.
  EXPECT_EQ((std::map<int, bool>{{0, true}}), verarbeitung.getFlags());

  const auto& druck = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung&>(*e[3]);
  ASSERT_EQ(1u, druck.getUnterstuetzteUnterfallArten().size());
  EXPECT_EQ(57, druck.getUnterstuetzteUnterfallArten()[0].first.getCode());
  EXPECT_EQ(2014, druck.getUnterstuetzteUnterfallArten()[0].second.getJahr());
  const auto& feldinfo = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung&>(*e[4]);
  EXPECT_EQ(zeitraeume.size(), feldinfo.getZeitraeume().size());
}

TEST(TavoPluginTest, CloneIsAnIndependentCopyOfTheSameKind) {
  TaVoDruckvorlagenServiceErweiterung original;
  original.setServiceFactoryName("f");
  original.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, false);
  std::unique_ptr<TaVoErweiterung> kopie(original.clone());
  // Flipped only after cloning; the clone must still hold false under the same key.
  original.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, true);
  auto* druck = dynamic_cast<TaVoDruckvorlagenServiceErweiterung*>(kopie.get());
  // The pointer cast gives null if clone() returned another kind, so this must stop the test
  // before druck is used.
  ASSERT_NE(nullptr, druck);
  EXPECT_EQ("f", druck->getServiceFactoryName());
  EXPECT_EQ((std::map<int, bool>{{0, false}}), druck->getFlags());
}

TEST(TavoPluginTest, StoresVersions) {
  TavoPluginV1 plugin;
  // Versions are set through the base and read from the derived object, and the text must come
  // back unchanged.
  TavoPlugin& basis = plugin;
  basis.setProduktVersion("27, 6, 4, 0");
  basis.setFileVersion("2018, 4, 15, 0");
  EXPECT_EQ("27, 6, 4, 0", plugin.getProduktVersion());
  EXPECT_EQ("2018, 4, 15, 0", plugin.getFileVersion());
  EXPECT_TRUE(plugin.getErweiterungen().empty());
}

}  // namespace
}  // namespace tavoplugin
}  // namespace tavo
