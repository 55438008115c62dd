// The field information as a host meets it: libplausa.so loaded and
// registered, the service obtained through its registered factory, and the
// host's data service answering from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plugin_fixture.h"
#include "tavo/daten_service.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/kennzahl_meta_information.h"

namespace plausa {
namespace {

using tavo::data::KennzahlMetaInformation;
using tavo::service::TaVoUfaVzDatenService;
using tavo::tavoplugin::iface::IFeldInfoDatenService;

// Loads the plug-in first, because the host can only answer from field information that is already
// registered. The caller owns the result, which is null when nothing is registered for the kind
// and year.
std::unique_ptr<TaVoUfaVzDatenService> datenService(int ufa, const std::string& periode) {
  e2e::geladenesPlugin();
  return std::unique_ptr<TaVoUfaVzDatenService>(tavo::service::getUfaVzDatenService(
      Unterfallart(ufa), Veranlagungszeitraum(periode, "YYYYZZ")));
}

// Two requests must give the same pointer, so the service is shared and the test does not delete
// it.
TEST(FeldInfoE2eTest, FactoryHandsOutTheOneService) {
  tavo::tavoplugin::iface::IService* erster = e2e::serviceVon("feldinfo");
  ASSERT_NE(nullptr, erster);
  EXPECT_EQ(erster, e2e::serviceVon("feldinfo"));
  EXPECT_TRUE(erster->isAlive());
  const auto* dienst = dynamic_cast<const IFeldInfoDatenService*>(erster);
  ASSERT_NE(nullptr, dienst);
  const auto vordrucke = dienst->getVordrucke(Unterfallart(58), Veranlagungszeitraum(2011, "YYYY"));
  ASSERT_EQ(1u, vordrucke.size());
  EXPECT_EQ("USt1A", vordrucke.front().getVordruckName());
  EXPECT_EQ(58001u, vordrucke.front().getSortId());
}

// The cast of the last extension succeeds only if field information is registered after everything
// else. For each kind, six entries running from 2008 to 2013 are expected; the years between the
// two ends are not compared.
TEST(FeldInfoE2eTest, RegisteredLastForBothKindsAndSixYears) {
  const auto& erweiterungen = e2e::geladenesPlugin().getRegistrierung().getErweiterungen();
  ASSERT_FALSE(erweiterungen.empty());
  const auto* feldInfo = dynamic_cast<const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung*>(
      erweiterungen.back().get());
  ASSERT_NE(nullptr, feldInfo);
  EXPECT_EQ("PLUGIN_NAMESPACE_get_feldinfo_service_instance", feldInfo->getServiceFactoryName());
  ASSERT_EQ(2u, feldInfo->getZeitraeume().size());
  for (const auto& eintrag : feldInfo->getZeitraeume()) {
    ASSERT_EQ(6u, eintrag.second.size());
    EXPECT_EQ("2008", eintrag.second.front().getWert());
    EXPECT_EQ("2013", eintrag.second.back().getWert());
  }
}

TEST(FeldInfoE2eTest, DataServiceAnswersForAKindAndYear) {
  // Both services cover 2011, but kind 58 is asked for period 03 and kind 57 for period 00.
  const auto ust1a = datenService(58, "201103");
  const auto ust1h = datenService(57, "201100");
  ASSERT_NE(nullptr, ust1a);
  ASSERT_NE(nullptr, ust1h);

  EXPECT_TRUE(ust1a->isKennzahl("35"));
  KennzahlMetaInformation info;
  ASSERT_TRUE(ust1a->getKennzahlMetaInformation(FeldSchluessel(0, "35", 1, 1), info));
  // The format is tested before it is dereferenced, so a missing one ends the test instead of
  // crashing it.
  ASSERT_TRUE(info.getFormat());
  EXPECT_EQ('N', info.getFormat()->getTyp());
  EXPECT_EQ(13, info.getMaxLaenge());
  EXPECT_EQ("35", info.getKennzahl());

  // Validity depends on the kind: in the same year 38 belongs to kind 57 but not to kind 58.
  EXPECT_FALSE(ust1a->isKennzahl("38"));
  EXPECT_TRUE(ust1h->isKennzahl("38"));

  // Having meta information does not make a field a Kennzahl: BERATER_ORT is described yet
  // refused. Two digits are not enough either, as 99 shows.
  KennzahlMetaInformation ort;
  EXPECT_TRUE(ust1a->getKennzahlMetaInformation(FeldSchluessel(0, "BERATER_ORT", 1, 1), ort));
  EXPECT_FALSE(ust1a->isKennzahl("BERATER_ORT"));
  EXPECT_FALSE(ust1h->isKennzahl("BERATER_ORT"));
  EXPECT_FALSE(ust1a->isKennzahl("99"));
}

// Each call misses for one reason: 2014 is after the last registered year, 2007 is before the
// first, and kind 59 is not registered although 2011 is. The answer is a null pointer, not an
// empty service.
TEST(FeldInfoE2eTest, NoDataServiceForUnregisteredYearsAndKinds) {
  EXPECT_EQ(nullptr, datenService(58, "201401"));
  EXPECT_EQ(nullptr, datenService(57, "200712"));
  EXPECT_EQ(nullptr, datenService(59, "201103"));
}

}  // namespace
}  // namespace plausa
