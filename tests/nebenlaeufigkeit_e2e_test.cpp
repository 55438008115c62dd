// The two long-lived services of the loaded libplausa.so used from eight
// threads at once: every result must equal the one computed on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plausa/testing/test_faelle.h"
#include "plugin_fixture.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavoplugin::iface::IFeldInfoDatenService;
using tavo::tavoplugin::iface::IValidierungsService;
using testing::FallDaten;

// Threads started and rounds per thread. A thread validates in its even rounds and asks for field
// information in its odd ones, so kOperationen must stay even: the count checked at the end is 8 *
// 10000 / 2 = 40000, and an odd number would give one more validation per thread than that formula
// halves out.
constexpr int kThreads = 8;
constexpr int kOperationen = 10000;

// googletest owns the environment. It is registered after the one of plugin_fixture.h, and since
// environments are torn down in reverse order, the library is unloaded last.
const ::testing::Environment* const kServiceLogger =
    ::testing::AddGlobalTestEnvironment(new testing::ServiceLoggerVorbereitung);

// Cases that take different roads: passing, a finding of every stage, the
// character set gate, the special prepayment with and without registration,
// a year without field information, and the adviser data of Kz 09.
std::vector<FallDaten> faelle() {
  // The position in this list is the case number that the expected results and the threads share.
  std::vector<FallDaten> alle;
  alle.push_back(testing::typischerFall());
  alle.push_back(testing::fallMitBefundJederStufe("38"));
  FallDaten d = testing::typischerFall();
  d.felder.push_back({"BERATER_ORT", "K\xF6ln\x1A"});
  alle.push_back(d);
  // Starts from an empty case, so that the fields of the case before do not carry over.
  d = FallDaten();
  d.unterfallart = 57;
  d.zeitraum = "201100";
  d.version = "201102";
  d.svz = true;
  d.felder = {{"09", "12345"}, {"10", "1"}, {"38", "1200.00"}};
  alle.push_back(d);
  // The same case once more; the flag alone has to change the result.
  d.svz = false;
  alle.push_back(d);
  d = testing::typischerFall();
  d.zeitraum = "201403";
  d.version = "201401";
  alle.push_back(d);
  d = testing::typischerFall();
  // Overwrites the value of the first field, so a new field order in the typical case would put
  // this text elsewhere.
  d.felder[0].wert = "12345*Muster*Steuerberater*0301*12345*Firma X";
  alle.push_back(d);
  d = testing::typischerFall();
  d.zeitraum = "200844";
  d.version = "200801";
  d.felder = {{"09", "12345"}, {"35", "-1000"}, {"36", "-190.00"}, {"83", "0190.00"}};
  alle.push_back(d);
  return alle;
}

// Everything a validation yields, the case's fields afterwards included.
std::string validiere(IValidierungsService& dienst, const FallDaten& d) {
  // The case is built anew for each call because its fields are read back after the validation.
  // Threads thus share the service but no case.
  auto fall = testing::baueFall(d);
  PruefErgebnis ergebnis;
  std::string text =
      std::to_string(dienst.validate(*fall, fall->getUnterfallart(), 0, ergebnis, "", nullptr));
  for (const auto& f : ergebnis.getFehler()) text += "|" + testing::kurz(f) + " " + f.text;
  for (std::size_t i = 0; i < fall->getFeldAnzahl(); ++i) {
    text += "|" + fall->getFeldSchluessel(i).getName() + "=" + fall->getFeldWertAn(i);
  }
  return text;
}

struct Anfrage {
  int unterfallart;
  int jahr;
  const char* name;
  int nr1;
  int nr2;
};

// Misses and refusals are wanted here as much as hits. Unlike the cases, these answers need not
// differ from each other.
const Anfrage kAnfragen[] = {
    {58, 2008, "35", 0, 0},        {58, 2008, "09", 1, 1}, {57, 2010, "BERATER_ORT", 1, 1},
    {58, 2009, "21", 1, 1},        {58, 2010, "21", 1, 1}, {58, 2011, "35", 1, 2},
    {57, 2008, "38", 5, 1},        {58, 2014, "35", 1, 1}, {58, 2012, "83", 1, 1},
    {59, 2013, "UNBEKANNT", 1, 1},
};

// Everything the field-information service answers for one request.
std::string frage(const IFeldInfoDatenService& dienst, const Anfrage& a) {
  const Unterfallart ufa(a.unterfallart);
  const Veranlagungszeitraum vz(a.jahr, "YYYY");
  std::string text;
  // A logic_error becomes part of the answer and is compared like any other. Escaping from a
  // thread it would end the whole program.
  try {
    tavo::data::KennzahlMetaInformation info;
    text +=
        dienst.getKennzahlMetaInformation(ufa, vz, FeldSchluessel(0, a.name, a.nr1, a.nr2), info)
            ? "1"
            : "0";
    // Written after a "0" as well, so what a failed lookup leaves in `info` must also be the same
    // on all threads.
    text += "|" + info.getFeldName() + "|" + info.getKennzahl() + "|" +
            std::to_string(info.getMaxLaenge()) + "|" +
            (info.getFormat()
                 ? std::string(info.getFormat()->getKlasse()) + "/" + info.getFormat()->getTyp()
                 : std::string("-"));
  } catch (const std::logic_error& e) {
    text += std::string("logic_error ") + e.what();
  }
  text += dienst.hatVordruck(ufa, vz, a.name) ? "|hat" : "|ohne";
  for (const auto& f : dienst.getVordrucke(ufa, vz)) {
    text += "|" + f.getVordruckName() + " " + std::to_string(f.getSortId());
  }
  tavo::common::Formular vordruck;
  if (dienst.findeVordruck(ufa, vz, a.name, vordruck)) text += "|in " + vordruck.getVordruckName();
  return text + "|" + dienst.getBezeichnung(ufa, vz);
}

TEST(NebenlaeufigkeitTest, EightThreadsGetTheSingleThreadedResults) {
  // The fixture makes its loader without a lock, so this has to happen before the threads start.
  e2e::geladenesPlugin();
  auto* validierung = dynamic_cast<IValidierungsService*>(e2e::serviceVon("validierung"));
  auto* feldInfo = dynamic_cast<IFeldInfoDatenService*>(e2e::serviceVon("feldinfo"));
  ASSERT_NE(nullptr, validierung);
  ASSERT_NE(nullptr, feldInfo);

  const std::vector<FallDaten> alleFaelle = faelle();
  // The expected results are computed before the log capture begins, which keeps these validations
  // out of the count of trace lines.
  std::vector<std::string> erwarteteLaeufe;
  for (const FallDaten& d : alleFaelle) erwarteteLaeufe.push_back(validiere(*validierung, d));
  std::vector<std::string> erwarteteAntworten;
  for (const Anfrage& a : kAnfragen) erwarteteAntworten.push_back(frage(*feldInfo, a));
  // The roads differ: no two cases give the same result.
  for (std::size_t i = 0; i < erwarteteLaeufe.size(); ++i) {
    for (std::size_t k = i + 1; k < erwarteteLaeufe.size(); ++k) {
      // Were two results equal, an answer mixed up between those two cases would go unnoticed.
      EXPECT_NE(erwarteteLaeufe[i], erwarteteLaeufe[k]) << i << " " << k;
    }
  }

  // The service's trace lines, two per validation, are written from all
  // threads; none may be lost.
  tavo::tools::LogMitschnitt mitschnitt({"Brisko.PlausaValidierungsService"});
  std::atomic<int> abweichungen{0};
  std::mutex sperre;
  std::string ersteAbweichung;
  auto melde = [&](const std::string& was) {
    // The increment returns the old value, so exactly one caller sees 0 and stores its text.
    if (abweichungen++ == 0) {
      std::lock_guard<std::mutex> halten(sperre);
      ersteAbweichung = was;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kOperationen; ++i) {
        if (i % 2 == 0) {
          // Thread t begins with case t and moves on by one every second round: t = 3 and i = 10
          // give (3 + 5) % 8 = 0. At any moment the threads therefore tend to work on different
          // cases.
          const std::size_t n = static_cast<std::size_t>(t + i / 2) % alleFaelle.size();
          const std::string lauf = validiere(*validierung, alleFaelle[n]);
          if (lauf != erwarteteLaeufe[n]) melde("case " + std::to_string(n) + ": " + lauf);
        } else {
          const std::size_t n = static_cast<std::size_t>(t + i / 2) % std::size(kAnfragen);
          const std::string antwort = frage(*feldInfo, kAnfragen[n]);
          if (antwort != erwarteteAntworten[n]) {
            melde("request " + std::to_string(n) + ": " + antwort);
          }
        }
      }
    });
  }
  // Neither the stored text nor the captured lines are complete before all threads have ended.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, abweichungen.load()) << ersteAbweichung;

  std::size_t validierungen = 0;
  for (const auto& zeile : mitschnitt.zeilen()) {
    // Counts the entry line alone, which stands for one validation.
    if (zeile.text == "Einstieg >>TavoCheck.validate<< {{") ++validierungen;
  }
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kOperationen / 2), validierungen);
}

}  // namespace
}  // namespace plausa
