// Registration and the processing-information service as a host sees them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "tavo/iface/verarbeitungsinformations_service.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavoplugin::iface::IService;
using tavo::tavoplugin::iface::IVerarbeitungsinformationsservice;

// "art factory" of every extension, in registration order.
std::vector<std::string> erweiterungen(const tavo::tavoplugin::TavoPlugin& registrierung) {
  std::vector<std::string> liste;
  for (const auto& e : registrierung.getErweiterungen()) {
    // An extension that is not a service extension is listed with "?", so it still takes its place
    // and the order and count stay comparable.
    const auto* service = dynamic_cast<const tavo::tavoplugin::TaVoServiceErweiterung*>(e.get());
    liste.push_back(std::string(e->getArt()) + " " +
                    (service != nullptr ? service->getServiceFactoryName() : "?"));
  }
  return liste;
}

// The expected list has 2 fixed entries, 7 years times 2 kinds of print templates and 1
// field-information entry, which makes 17. The year is the outer loop, so 57 and 58 of 2008 come
// before those of 2009.
std::vector<std::string> erwarteteErweiterungen() {
  std::vector<std::string> liste = {
      "validierung tavo_plugin_get_check_service",
      "verarbeitungsinformation tavo_plugin_get_verarbeitungsinformationsservice"};
  for (int jahr = 2008; jahr <= 2014; ++jahr) {
    for (const char* ufa : {"57", "58"}) {
      liste.push_back(std::string("druckvorlagen tavo_plugin_get_druckvorlagen_service_") + ufa +
                      "_" + std::to_string(jahr));
    }
  }
  liste.push_back("feldinfo PLUGIN_NAMESPACE_get_feldinfo_service_instance");
  return liste;
}

// Looks at the first extension of the kind and stops there: if that one is not a T, the result is
// null even if a later one would fit. The pointer refers into the registration and is not owned by
// the caller.
template <typename T>
const T* erweiterungDerArt(const tavo::tavoplugin::TavoPlugin& registrierung, const char* art) {
  for (const auto& e : registrierung.getErweiterungen()) {
    if (std::string(art) == e->getArt()) return dynamic_cast<const T*>(e.get());
  }
  return nullptr;
}

TEST(RegistrierungE2eTest, SeventeenExtensionsInOrderAndThirtyFourAfterTwoRuns) {
  // A loader of its own, because the second registration doubles the list. On the shared loader
  // the other tests would then find 34 entries.
  tavo::host::PluginLoader loader;
  std::string fehler;
  ASSERT_TRUE(loader.laden(::pluginPfad(), &fehler)) << fehler;
  const std::vector<std::string> erwartet = erwarteteErweiterungen();
  EXPECT_EQ(erwartet, erweiterungen(loader.getRegistrierung()));

  ASSERT_TRUE(loader.registrieren(&fehler)) << fehler;
  std::vector<std::string> zweimal = erwartet;
  zweimal.insert(zweimal.end(), erwartet.begin(), erwartet.end());
  EXPECT_EQ(zweimal, erweiterungen(loader.getRegistrierung()));
}

TEST(RegistrierungE2eTest, ValidationExtensionServesBothKindsFrom2008To2013) {
  const auto* validierung = erweiterungDerArt<tavo::tavoplugin::TaVoValidierungsServiceErweiterung>(
      e2e::geladenesPlugin().getRegistrierung(), "validierung");
  ASSERT_NE(nullptr, validierung);
  EXPECT_TRUE(validierung->getFlags().empty());
  ASSERT_EQ(1u, validierung->getVorbedingungen().size());
  EXPECT_EQ(0, validierung->getVorbedingungen()[0].getWert());
  const auto& zeitraeume = validierung->getZeitraeume();
  // Exactly two entries, and both kinds are found below, so no third kind can be present.
  ASSERT_EQ(2u, zeitraeume.size());
  for (const int ufa : {57, 58}) {
    SCOPED_TRACE(ufa);
    const auto it = zeitraeume.find(Unterfallart(ufa));
    // Must be fatal, since the loop below dereferences the iterator.
    ASSERT_NE(zeitraeume.end(), it);
    std::vector<std::string> jahre;
    for (const Veranlagungszeitraum& z : it->second) {
      jahre.push_back(z.getWert());
      EXPECT_FALSE(z.isUngueltig());
      EXPECT_EQ(0, z.getArt());
    }
    // Validation ends with 2013, although print templates are registered up to 2014. The order of
    // the years is checked too.
    EXPECT_EQ((std::vector<std::string>{"2008", "2009", "2010", "2011", "2012", "2013"}), jahre);
  }
}

TEST(RegistrierungE2eTest, ProcessingInformationExtensionHasTwelveUseCases) {
  const auto* info = erweiterungDerArt<tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung>(
      e2e::geladenesPlugin().getRegistrierung(), "verarbeitungsinformation");
  ASSERT_NE(nullptr, info);
  // Compares the whole map, so any further flag would fail the test.
  EXPECT_EQ((std::map<int, bool>{{0, true}}), info->getFlags());
  std::vector<std::string> faelle;
  for (const auto& fall : info->getAnwendungsfaelle()) {
    faelle.push_back(fall.verfahren + " " + fall.datenart + " " + fall.zeitraum.getWert() + "/" +
                     fall.unterfallart.getText());
  }
  std::vector<std::string> erwartet;
  // Six years times two kinds give the twelve use cases. Here 58 comes before 57, the reverse of
  // the print templates, so the first entry is "SorbelAnmeldung UStVA 2008/58".
  for (int jahr = 2008; jahr <= 2013; ++jahr) {
    for (const char* ufa : {"58", "57"}) {
      erwartet.push_back("SorbelAnmeldung UStVA " + std::to_string(jahr) + "/" + ufa);
    }
  }
  EXPECT_EQ(erwartet, faelle);
}

// A new processing-information service, destroyed through its IService.
struct InfoService {
  // Takes ownership of the returned object. That fits this factory, which makes a new object per
  // request, but not the validation and field-information services, whose repeated requests yield
  // the same object.
  InfoService() : service(e2e::serviceVon("verarbeitungsinformation")) {}
  IVerarbeitungsinformationsservice& operator*() const {
    // Needs a non-null service that implements the interface, because the result of the cast is
    // dereferenced directly.
    return *dynamic_cast<IVerarbeitungsinformationsservice*>(service.get());
  }
  std::unique_ptr<IService> service;
};

std::string attribut(const IVerarbeitungsinformationsservice& service, const std::string& name) {
  // The start value reveals whether a failed lookup wrote to the output. An unknown name has to
  // give "<keiner> <unveraendert>": false was returned and the string was left alone.
  std::string wert = "<unveraendert>";
  return service.getAttribute(name, wert) ? wert : "<keiner> " + wert;
}

TEST(VerarbeitungsinformationE2eTest, ServiceFromTheFactoryAnswersItsAttributes) {
  e2e::geladenesPlugin();  // registration lines are not part of the capture
  tavo::tools::LogMitschnitt mitschnitt({"tavo.check.plausa.PlausaPlugin"});
  // The constructor makes the request, so the capture above has to be in place first.
  InfoService info;
  ASSERT_NE(nullptr, info.service);
  EXPECT_TRUE(info.service->isAlive());
  EXPECT_EQ((std::vector<std::string>{
                "Einstieg >>PlausaPlugin::tavo_plugin_get_verarbeitungsinformationsservice<< {{",
                "}} Ausstieg >>PlausaPlugin::tavo_plugin_get_verarbeitungsinformationsservice<<"}),
            mitschnitt.texte());

  IVerarbeitungsinformationsservice& service = *info;
  // Before anything is set, two attributes answer "false", while validateXmlFull is as unknown as
  // an invented name.
  EXPECT_EQ("false", attribut(service, "isBetaVersion"));
  EXPECT_EQ("false", attribut(service, "allowNonAuthenticatedTransmission"));
  EXPECT_EQ("<keiner> <unveraendert>", attribut(service, "validateXmlFull"));
  EXPECT_EQ("<keiner> <unveraendert>", attribut(service, "unbekannt"));

  // Setting isBetaVersion or validateXmlFull has no effect, as the checks below show. Names are
  // case-sensitive, so IsBetaVersion is an ordinary attribute and is stored.
  // allowNonAuthenticatedTransmission can be changed, and for a name set twice the last value
  // counts.
  service.setAttribute("isBetaVersion", "true");
  service.setAttribute("validateXmlFull", "true");
  service.setAttribute("IsBetaVersion", "true");
  service.setAttribute("allowNonAuthenticatedTransmission", "true");
  service.setAttribute("eigenes", "1");
  service.setAttribute("eigenes", "2");
  EXPECT_EQ("false", attribut(service, "isBetaVersion"));
  EXPECT_EQ("<keiner> <unveraendert>", attribut(service, "validateXmlFull"));
  EXPECT_EQ("true", attribut(service, "IsBetaVersion"));
  EXPECT_EQ("true", attribut(service, "allowNonAuthenticatedTransmission"));
  EXPECT_EQ("2", attribut(service, "eigenes"));
}

TEST(VerarbeitungsinformationE2eTest, EveryRequestGetsItsOwnObject) {
  InfoService erster;
  InfoService zweiter;
  ASSERT_NE(nullptr, erster.service);
  // Both objects are alive here, so different addresses really mean two objects and not reused
  // memory.
  EXPECT_NE(erster.service.get(), zweiter.service.get());
  (*erster).setAttribute("eigenes", "1");
  // The attribute set on the first object must not appear in the second, so the stored values
  // belong to the object and not to the library.
  EXPECT_EQ("<keiner> <unveraendert>", attribut(*zweiter, "eigenes"));
}

}  // namespace
}  // namespace plausa
