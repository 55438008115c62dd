// The print-template services as a host reaches them: through the factory
// names of the registration, in the loaded library.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "tavo/iface/druckvorlagen_service.h"

namespace plausa {
namespace {

using tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung;
using tavo::tavoplugin::iface::IDruckvorlagenService;
using tavo::tavoplugin::iface::IService;

// The length a zlib stream inflates to, or -1 when zlib refuses it or it is
// longer than `hoechstens`.
long inflatedLaenge(const unsigned char* daten, int laenge, long hoechstens) {
  std::vector<Bytef> puffer(static_cast<std::size_t>(hoechstens) + 1);
  uLongf groesse = puffer.size();
  if (uncompress(puffer.data(), &groesse, daten, static_cast<uLong>(laenge)) != Z_OK) return -1;
  return static_cast<long>(groesse);
}

// Every registered print-template factory makes a service that answers its
// own kind and year with a template of the announced length.
TEST(DruckvorlagenE2eTest, EveryRegisteredFactoryServesItsKindAndYear) {
  tavo::host::PluginLoader& loader = e2e::geladenesPlugin();
  int anzahl = 0;
  for (const auto& e : loader.getRegistrierung().getErweiterungen()) {
    const auto* erweiterung = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(e.get());
    if (erweiterung == nullptr) continue;
    ++anzahl;
    SCOPED_TRACE(erweiterung->getServiceFactoryName());
    ASSERT_EQ(1u, erweiterung->getUnterstuetzteUnterfallArten().size());
    const Unterfallart& art = erweiterung->getUnterstuetzteUnterfallArten()[0].first;
    const Veranlagungszeitraum& jahr = erweiterung->getUnterstuetzteUnterfallArten()[0].second;

    std::string fehler;
    std::unique_ptr<IService> service(
        loader.erzeugeService(erweiterung->getServiceFactoryName(), &fehler));
    ASSERT_NE(nullptr, service) << fehler;
    auto* vorlagen = dynamic_cast<IDruckvorlagenService*>(service.get());
    ASSERT_NE(nullptr, vorlagen);
    EXPECT_TRUE(service->isAlive());

    DruckvorlagenInfo info;
    ASSERT_TRUE(vorlagen->getDruckvorlagenInfo(art, jahr, info));
    EXPECT_EQ(art.getText(), info.datenart);
    EXPECT_EQ(jahr.getWert(), info.veranlagungszeitraum);
    const unsigned char* daten = nullptr;
    int laenge = 0;
    ASSERT_TRUE(vorlagen->getDruckvorlage(art, jahr, daten, laenge));
    ASSERT_NE(nullptr, daten);
    EXPECT_EQ(info.laenge, inflatedLaenge(daten, laenge, info.laenge));
  }
  EXPECT_EQ(14, anzahl);
}

TEST(DruckvorlagenE2eTest, AdvanceReturnOf2011ChoosesByHalfYear) {
  std::unique_ptr<IService> service(e2e::geladenesPlugin().erzeugeService(
      "tavo_plugin_get_druckvorlagen_service_58_2011", nullptr));
  ASSERT_NE(nullptr, service);
  auto* vorlagen = dynamic_cast<IDruckvorlagenService*>(service.get());
  ASSERT_NE(nullptr, vorlagen);
  DruckvorlagenInfo juni;
  DruckvorlagenInfo juli;
  ASSERT_TRUE(vorlagen->getDruckvorlagenInfo(Unterfallart(58),
                                             Veranlagungszeitraum("201106", "YYYYZZ"), juni));
  ASSERT_TRUE(vorlagen->getDruckvorlagenInfo(Unterfallart(58),
                                             Veranlagungszeitraum("201107", "YYYYZZ"), juli));
  EXPECT_EQ("2011HJ1_58.xml", juni.dateiname);
  EXPECT_EQ("1.9.0.9.1", juni.label);
  EXPECT_EQ("2011_58.xml", juli.dateiname);
  EXPECT_EQ("2.0.0.0.0", juli.label);
}

}  // namespace
}  // namespace plausa
