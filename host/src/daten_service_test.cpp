/*
 * Tests getUfaVzDatenService and the data service it hands out for one Unterfallart and period.
 * The fixture keeps a plug-in registration, fake services and a counting factory; setzeQuelle()
 * bundles them into a FeldInfoQuelle and installs it, and hole() then asks for a data service.
 * Answers are checked against what the fakes return, record or count, which shows when a question
 * reaches the service and when it is answered from memory. The installed source is state shared
 * beyond a single test, so a test sets its own source before it expects answers, and the fixture's
 * destructor puts an empty one back.
 */
#include "tavo/daten_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tavo/erweiterung.h"
#include "tavo/feld_format.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/logger.h"
#include "tavo/tavo_plugin.h"
#include "tavo/testing/leerer_feldinfo_dienst.h"

namespace {

using tavo::data::KennzahlMetaInformation;
using tavo::service::FeldInfoQuelle;
using tavo::service::getUfaVzDatenService;
using tavo::service::setzeFeldInfoQuelle;
using tavo::service::TaVoUfaVzDatenService;
using tavo::tavoplugin::ZeitraeumeNachUnterfallart;
using tavo::tavoplugin::iface::IFeldInfoDatenService;
using tavo::tavoplugin::iface::IService;

// Knows "35" (a Kennzahl of 58), "38" (a Kennzahl of 57) and "BERATER_ORT"
// (on both forms, no Kennzahl); refuses the year 2014 as the plug-in does.
class FakeFeldInfo : public tavo::testhilfe::LeererFeldInfoDienst<IFeldInfoDatenService> {
 public:
  bool isAlive() const override { return true; }

  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel,
                                  KennzahlMetaInformation& info) const override {
    // Comes before the key is recorded: for 2014 this throws, so letzterSchluessel and
    // letzterZeitraum keep the last question that was not refused.
    pruefeJahr(vz);
    {
      // ServesConcurrentCallers may reach this from eight threads, and both fields are written
      // although the method is const. The lock covers just these two writes.
      std::lock_guard<std::mutex> sperre(mutex_);
      letzterSchluessel = schluessel;
      letzterZeitraum = vz;
    }
    if (schluessel.name == "35" || schluessel.name == "38") {
      info.setKennzahl(schluessel.name);
      info.setMaxLaenge(13);
      return true;
    }
    if (schluessel.name == "BERATER_ORT") {
      // Answers true with an empty Kennzahl, so a caller cannot tell a Kennzahl from the return
      // value alone and has to look at the text.
      info.setKennzahl("");
      info.setMaxLaenge(34);
      return true;
    }
    return false;
  }
  bool hatVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                   const std::string& name) const override {
    // For 2014 this answers false instead of throwing as getKennzahlMetaInformation does.
    if (vz.getJahr() == 2014) return false;
    // The form depends on the Unterfallart, the meta information does not: "38" asked for 58 still
    // gets its Kennzahl text above, but no form here.
    if (name == "35") return ufa.getCode() == 58;
    if (name == "38") return ufa.getCode() == 57;
    return name == "BERATER_ORT";
  }

  // Read by the tests without the lock, which is fine while the asking thread is the one that
  // reads.
  mutable FeldSchluessel letzterSchluessel;
  mutable Veranlagungszeitraum letzterZeitraum;

 private:
  mutable std::mutex mutex_;
  static void pruefeJahr(const Veranlagungszeitraum& vz) {
    // std::logic_error stands for the plug-in's refusal; the message holds its umlaut as the
    // single byte 0xFC, so it is not UTF-8.
    if (vz.getJahr() == 2014)
      throw std::logic_error(
          "Jahr: 2014 wird nicht unterst\xFC"
          "tzt!");
  }
};

// An IService that offers no field information, for a factory that returns an object of the wrong
// kind.
class NurService : public virtual IService {
 public:
  bool isAlive() const override { return true; }
};

// Both ends count: jahre(2008, 2013) gives six entries, jahre(2014, 2014) one, and `von` above
// `bis` an empty list.
std::list<Veranlagungszeitraum> jahre(int von, int bis) {
  std::list<Veranlagungszeitraum> liste;
  for (int jahr = von; jahr <= bis; ++jahr) liste.emplace_back(jahr, "YYYY");
  return liste;
}

class DatenServiceTest : public ::testing::Test {
 protected:
  // Fills the registration only. No source is installed here, so each test chooses when to do that
  // and with which factory.
  DatenServiceTest() {
    // An extension of another kind for 58/2014 must not count.
    ZeitraeumeNachUnterfallart validierung;
    validierung[Unterfallart(58)] = jahre(2014, 2014);
    tavo::tavoplugin::TaVoValidierungsServiceErweiterung fremd(validierung);
    fremd.setServiceFactoryName("fremd");
    registrierung_.addErweiterung(fremd);

    // Leaves 2007 and 2014 outside the range for both kinds, and 54, 56 and 59 unregistered, which
    // the tests use for their null answers.
    registriere({{Unterfallart(57), jahre(2008, 2013)}, {Unterfallart(58), jahre(2008, 2013)}},
                "feldinfo_fabrik");
  }
  // The installed source points to registrierung_ and its factory captures `this`. The destructor
  // body runs before the members are destroyed, so the source is replaced while they still exist.
  ~DatenServiceTest() override { setzeFeldInfoQuelle(FeldInfoQuelle()); }

  // Adds a field-information extension.
  void registriere(const ZeitraeumeNachUnterfallart& zeitraeume, const std::string& fabrik) {
    tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung feldInfo(zeitraeume);
    feldInfo.setServiceFactoryName(fabrik);
    registrierung_.addErweiterung(feldInfo);
  }

  void setzeQuelle() {
    FeldInfoQuelle quelle;
    quelle.registrierung = &registrierung_;
    // The count rises before the name is compared, so a call that ends in nullptr counts too. The
    // returned services are members of the fixture, which stays their owner.
    quelle.fabrik = [this](const std::string& name) -> IService* {
      ++fabrikAufrufe_;
      if (name == "feldinfo_fabrik") return &dienst_;
      if (name == "nur_service") return &nurService_;
      return nullptr;
    };
    setzeFeldInfoQuelle(quelle);
  }

  // Takes ownership of the raw pointer; a null result becomes an empty unique_ptr, which the tests
  // compare with nullptr. `periode` is the year and a two-digit code: "201103" is 2011 with code
  // 03.
  std::unique_ptr<TaVoUfaVzDatenService> hole(int ufa, const std::string& periode) {
    return std::unique_ptr<TaVoUfaVzDatenService>(
        getUfaVzDatenService(Unterfallart(ufa), Veranlagungszeitraum(periode, "YYYYZZ")));
  }

  tavo::tavoplugin::TavoPluginV1 registrierung_;
  FakeFeldInfo dienst_;
  NurService nurService_;
  // Atomic because the factory may be called from the threads of ServesConcurrentCallers.
  std::atomic<int> fabrikAufrufe_{0};
};

TEST_F(DatenServiceTest, NullWithoutSourceOrRegisteredKindAndYear) {
  setzeFeldInfoQuelle(FeldInfoQuelle());
  EXPECT_EQ(nullptr, hole(58, "201103"));
  setzeQuelle();
  EXPECT_EQ(nullptr, hole(59, "201103"));
  EXPECT_EQ(nullptr, hole(58, "201403"));  // only another kind of extension lists 2014
  // 2007 is the year just before the registered range; the 2008 query below hits its first year.
  EXPECT_EQ(nullptr, hole(58, "200712"));
  EXPECT_NE(nullptr, hole(58, "201103"));  // periods are matched by year
  EXPECT_NE(nullptr, hole(57, "200800"));
}

TEST_F(DatenServiceTest, AnswersFromTheFieldInformationService) {
  setzeQuelle();
  const auto ust1a = hole(58, "201103");
  const auto ust1h = hole(57, "201100");
  ASSERT_NE(nullptr, ust1a);
  ASSERT_NE(nullptr, ust1h);

  KennzahlMetaInformation info;
  // The numbers 2 and 3 differ from each other and from the usual 1, so swapped or defaulted
  // numbers would show in the checks below.
  ASSERT_TRUE(ust1a->getKennzahlMetaInformation(FeldSchluessel(0, "35", 2, 3), info));
  EXPECT_EQ("35", info.getKennzahl());
  EXPECT_EQ(13, info.getMaxLaenge());
  EXPECT_EQ(2, dienst_.letzterSchluessel.nr1);  // the key is handed on unchanged
  EXPECT_EQ(3, dienst_.letzterSchluessel.nr2);
  EXPECT_EQ("201103", dienst_.letzterZeitraum.getWert());
  EXPECT_FALSE(ust1a->getKennzahlMetaInformation(FeldSchluessel(0, "99", 1, 1), info));

  // Two conditions are told apart here. "38" for 58 has a Kennzahl text but no form, BERATER_ORT
  // has a form but no text, and neither is enough for true.
  EXPECT_TRUE(ust1a->isKennzahl("35"));
  EXPECT_EQ(1, dienst_.letzterSchluessel.nr1);
  EXPECT_EQ(1, dienst_.letzterSchluessel.nr2);
  EXPECT_FALSE(ust1a->isKennzahl("38"));  // not on a form of 58
  EXPECT_TRUE(ust1h->isKennzahl("38"));
  EXPECT_FALSE(ust1a->isKennzahl("BERATER_ORT"));  // on a form, but no Kennzahl text
  EXPECT_FALSE(ust1h->isKennzahl("BERATER_ORT"));
  EXPECT_FALSE(ust1a->isKennzahl("99"));
}

// 2014 is registered here, so a data service is handed out, but the fake throws std::logic_error
// when asked. The exception must not reach the caller: both questions have to come back as false.
TEST_F(DatenServiceTest, RefusedYearAnswersFalse) {
  registriere({{Unterfallart(58), jahre(2014, 2014)}}, "feldinfo_fabrik");
  setzeQuelle();
  const auto daten = hole(58, "201401");
  ASSERT_NE(nullptr, daten);
  KennzahlMetaInformation info;
  EXPECT_FALSE(daten->getKennzahlMetaInformation(FeldSchluessel(0, "35", 1, 1), info));
  EXPECT_FALSE(daten->isKennzahl("35"));
}

TEST_F(DatenServiceTest, AsksTheFactoryOncePerSource) {
  setzeQuelle();
  for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, hole(58, "201103"));
  EXPECT_NE(nullptr, hole(57, "200900"));
  // Four look-ups over two kinds, yet one call, since 57 and 58 name the same factory.
  EXPECT_EQ(1, fabrikAufrufe_.load());
  setzeQuelle();  // a new source forgets what the old one gave
  EXPECT_NE(nullptr, hole(58, "201103"));
  EXPECT_EQ(2, fabrikAufrufe_.load());
}

// Three ways to get no service: an object without the field-information interface, a nullptr for
// an unknown name, and a source whose factory is empty.
TEST_F(DatenServiceTest, NullWhenTheFactoryGivesNoFieldInformationService) {
  registriere({{Unterfallart(56), jahre(2010, 2010)}}, "nur_service");
  registriere({{Unterfallart(54), jahre(2010, 2010)}}, "gibt_es_nicht");
  setzeQuelle();
  EXPECT_EQ(nullptr, hole(56, "201001"));
  EXPECT_EQ(nullptr, hole(54, "201001"));

  // 58/2011 is registered, so the null result below comes from the missing factory alone. Calling
  // an empty std::function would throw std::bad_function_call.
  FeldInfoQuelle ohneFabrik;
  ohneFabrik.registrierung = &registrierung_;
  setzeFeldInfoQuelle(ohneFabrik);
  EXPECT_EQ(nullptr, hole(58, "201103"));
}

// Knows the same fields, but none of them is on a form.
class OhneVordrucke : public FakeFeldInfo {
 public:
  // Only this answer differs from the base class: "35" keeps its Kennzahl text, so a false
  // isKennzahl("35") comes from the missing form.
  bool hatVordruck(const Unterfallart&, const Veranlagungszeitraum&,
                   const std::string&) const override {
    return false;
  }
};

TEST_F(DatenServiceTest, RememberedAnswersFollowTheSource) {
  registriere({{Unterfallart(58), jahre(2014, 2014)}}, "feldinfo_fabrik");
  setzeQuelle();
  EXPECT_TRUE(hole(58, "201103")->isKennzahl("35"));
  // A true answer for "35" in 2011 has just been given; it must not be reused for 2014, nor the
  // false one for 2011 in the next line.
  EXPECT_FALSE(hole(58, "201401")->isKennzahl("35"));  // same service, a refused year
  EXPECT_TRUE(hole(58, "201103")->isKennzahl("35"));
  // This null must not be remembered, because the same question succeeds once 56 is registered
  // below.
  EXPECT_EQ(nullptr, hole(56, "201001"));

  // Extensions added to the registration after its source was set count.
  registriere({{Unterfallart(56), jahre(2010, 2010)}}, "feldinfo_fabrik");
  EXPECT_NE(nullptr, hole(56, "201001"));

  // Another source: its own extensions and its own service's answers.
  tavo::tavoplugin::TavoPluginV1 andere;
  tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung feldInfo(
      ZeitraeumeNachUnterfallart{{Unterfallart(58), jahre(2011, 2011)}});
  feldInfo.setServiceFactoryName("ohne_vordrucke");
  andere.addErweiterung(feldInfo);
  OhneVordrucke ohneVordrucke;
  FeldInfoQuelle quelle;
  quelle.registrierung = &andere;
  quelle.fabrik = [&ohneVordrucke](const std::string& name) -> IService* {
    return name == "ohne_vordrucke" ? &ohneVordrucke : nullptr;
  };
  setzeFeldInfoQuelle(quelle);
  ASSERT_NE(nullptr, hole(58, "201103"));
  EXPECT_FALSE(hole(58, "201103")->isKennzahl("35"));
  // `andere` lists 58/2011 only, so the kinds known through the earlier registration, 57 and the
  // later added 56, are gone.
  EXPECT_EQ(nullptr, hole(57, "201100"));
  EXPECT_EQ(nullptr, hole(56, "201001"));

  setzeFeldInfoQuelle(FeldInfoQuelle());
  EXPECT_EQ(nullptr, hole(58, "201103"));
  // Back to the first service: the false answer given by ohneVordrucke for the same kind, period
  // and field must not survive the change.
  setzeQuelle();
  EXPECT_TRUE(hole(58, "201103")->isKennzahl("35"));

  // A data service kept across a source change still answers, from its own
  // service, without using what the new source's callers remember.
  const auto alt = hole(58, "201103");
  setzeFeldInfoQuelle(quelle);
  EXPECT_FALSE(hole(58, "201103")->isKennzahl("35"));
  EXPECT_TRUE(alt->isKennzahl("35"));
}

// Fills every member of its target but the format and the form's name,
// which it sets for "35" only, and counts the questions it is asked.
class VollerFeldInfo : public FakeFeldInfo {
 public:
  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel,
                                  KennzahlMetaInformation& info) const override {
    // Counted before the name is checked, so a question answered with false counts as well.
    ++fragen;
    if (schluessel.name != "35" && schluessel.name != "41") return false;
    info.setFeldName(schluessel.name);
    info.setVeranlagungszeitraum(vz);
    info.setSonderDruck("");
    info.setSachbereich("1");
    info.setUntersachbereich("");
    info.setKennzahl(schluessel.name);
    // Taken from the key, so an answer remembered for other numbers would be noticed.
    info.setZeilenindex(schluessel.nr1);
    info.setHatFuehrende0(false);
    info.setLfdNrVordruck(static_cast<unsigned long>(schluessel.nr2));
    info.setMaxLaenge(13);
    info.setMaxMZI(1);
    info.setEingefKZ(KennzahlMetaInformation::kEingefLeer);
    // For "41" the format and the form's name stay as the caller set them, which lets a test see
    // whether a repeated answer overwrites them.
    if (schluessel.name == "35") {
      info.setVordruckName("USt1A");
      info.setFormat(tavo::tavobasis::FeldFormatString(13, "", 'N'));
    }
    return true;
  }
  mutable std::atomic<int> fragen{0};
};

// Repeated questions give what the service itself would give the same
// target: what it sets, and the target's own format where it sets none.
TEST_F(DatenServiceTest, RepeatedMetaInformationAsTheServiceGivesIt) {
  VollerFeldInfo voll;
  FeldInfoQuelle quelle;
  quelle.registrierung = &registrierung_;
  quelle.fabrik = [&voll](const std::string&) -> IService* { return &voll; };
  setzeFeldInfoQuelle(quelle);
  // Compared below as a shared_ptr, that is by address, so an equal copy of the format would not
  // pass.
  const boost::shared_ptr<const tavo::tavoplugin::iface::IFeldFormat> eigenes(
      new tavo::tavobasis::FeldFormatString(5, "", 'S'));
  int nachErsterRunde = 0;
  for (int runde = 0; runde < 3; ++runde) {
    // Taken after round 0, the round that may ask the service. Rounds 1 and 2 must add nothing,
    // not even for "99", though each uses a new data service and a new target.
    if (runde == 1) nachErsterRunde = voll.fragen.load();
    const auto daten = hole(58, "201103");
    ASSERT_NE(nullptr, daten);
    KennzahlMetaInformation info;
    info.setFormat(eigenes);
    info.setVordruckName("eigener");
    // "41" has to come before "35", which replaces the format and form name that the next checks
    // expect to be the caller's own.
    ASSERT_TRUE(daten->getKennzahlMetaInformation(FeldSchluessel(0, "41", 2, 3), info));
    EXPECT_EQ("41", info.getKennzahl());
    EXPECT_EQ(2, info.getZeilenindex());
    EXPECT_EQ(3u, info.getLfdNrVordruck());
    EXPECT_EQ("201103", info.getVeranlagungszeitraum().getWert());
    EXPECT_EQ(eigenes, info.getFormat());
    EXPECT_EQ("eigener", info.getVordruckName());
    ASSERT_TRUE(daten->getKennzahlMetaInformation(FeldSchluessel(0, "35", 1, 1), info));
    ASSERT_NE(nullptr, info.getFormat());
    EXPECT_EQ('N', info.getFormat()->getTyp());
    EXPECT_EQ("USt1A", info.getVordruckName());
    EXPECT_FALSE(daten->getKennzahlMetaInformation(FeldSchluessel(0, "99", 1, 1), info));
    EXPECT_EQ("35", info.getKennzahl());  // a false answer leaves the target alone
  }
  EXPECT_EQ(nachErsterRunde, voll.fragen.load());  // the later rounds from memory
  // Another period of the same service is a question of its own.
  KennzahlMetaInformation info;
  // Same year, other month: the answer carries the period, so memory kept by year alone would give
  // back "201103".
  ASSERT_TRUE(hole(58, "201104")->getKennzahlMetaInformation(FeldSchluessel(0, "41", 1, 1), info));
  EXPECT_EQ("201104", info.getVeranlagungszeitraum().getWert());
}

// While any trace category is on, every question reaches the service, so
// that its trace shows each look-up.
TEST_F(DatenServiceTest, TracingAsksTheServiceEveryTime) {
  VollerFeldInfo voll;
  FeldInfoQuelle quelle;
  quelle.registrierung = &registrierung_;
  quelle.fabrik = [&voll](const std::string&) -> IService* { return &voll; };
  setzeFeldInfoQuelle(quelle);
  // The level is set outside the fixture's own state, so resetLevels() at the end restores it for
  // the tests that follow.
  tavo::tools::Logger::setLevel("*", 1);
  KennzahlMetaInformation info;
  for (int runde = 1; runde <= 3; ++runde) {
    // Read anew in each round, because the check is on the difference: hole() and the question
    // together must ask the service exactly once.
    const int vorher = voll.fragen.load();
    ASSERT_TRUE(
        hole(58, "201103")->getKennzahlMetaInformation(FeldSchluessel(0, "35", 1, 1), info));
    EXPECT_EQ(vorher + 1, voll.fragen.load()) << "round " << runde;
  }
  tavo::tools::Logger::resetLevels();
}

// A service that sets only part of its target is asked every time, so that
// the rest of the target keeps what it held.
TEST_F(DatenServiceTest, PartlyFilledMetaInformationIsAskedEachTime) {
  setzeQuelle();
  // Two different names show a wrong replay: if the first round's whole target were remembered,
  // the second would read "erster" instead of "zweiter".
  for (const char* vorher : {"erster", "zweiter"}) {
    const auto daten = hole(58, "201103");
    KennzahlMetaInformation info;
    info.setFeldName(vorher);
    ASSERT_TRUE(daten->getKennzahlMetaInformation(FeldSchluessel(0, "35", 1, 1), info));
    EXPECT_EQ(vorher, info.getFeldName());
    EXPECT_EQ("35", info.getKennzahl());
  }
}

// Eight threads make 200 look-ups each, 1600 in all, against one source that is installed before
// they start.
TEST_F(DatenServiceTest, ServesConcurrentCallers) {
  setzeQuelle();
  std::atomic<int> fehler{0};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 8; ++t) {
    // The threads only count failures, and the one expectation runs on the main thread after the
    // joins. A null data service counts as a failure and is not dereferenced.
    faeden.emplace_back([this, &fehler] {
      for (int i = 0; i < 200; ++i) {
        const auto daten = hole(58, "201103");
        if (daten == nullptr || !daten->isKennzahl("35")) ++fehler;
      }
    });
  }
  // Joining comes first: `fehler` is captured by reference and must outlive the threads, and
  // destroying a joinable std::thread would end the program.
  for (auto& f : faeden) f.join();
  EXPECT_EQ(0, fehler.load());
}

}  // namespace
