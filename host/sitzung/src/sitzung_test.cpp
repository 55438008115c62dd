/*
 * Runs a Sitzung against the built plug-in and compares exact results: refusal messages, findings,
 * recomputed amounts and layouts. The fixture loads the plug-in once and its tests share that one
 * Sitzung, so whatever it has cached in one test is still there in the next. Cases are written as
 * XML text, read back through FallLeser and handed to pruefe. The message language is set outside
 * the Sitzung, so a test that changes it has to set it back. The search path test works without
 * the fixture.
 */
#include "tavo/sitzung.h"
#include "tavo/meldungen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tavo/fall_leser.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/testing/umgebung.h"

namespace tavo {
namespace sitzung {
namespace {

using tavo::host::FallEintrag;
using tavo::host::FallLeser;

class SitzungTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One Sitzung serves the suite, so the plug-in is loaded once and not again for each test.
    sitzung_ = new Sitzung;
    std::string fehler;
    ASSERT_TRUE(sitzung_->lade(TAVO_PLUGIN_DATEI, &fehler)) << fehler;
  }
  static void TearDownTestSuite() {
    delete sitzung_;
    sitzung_ = nullptr;
  }

  // The one case of a file with the given opening tag and fields.
  static std::unique_ptr<tavo::data::anmst::TaVoAnmeldeSteuerFall> fall(const std::string& kopf,
                                                                        const std::string& felder) {
    // kopf has to be a complete opening Steuerfall tag, because the closing tag is added here. The
    // reader is local; the case is moved out of its entry and outlives it.
    const std::unique_ptr<FallLeser> leser =
        FallLeser::ausText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Steuerfaelle>\n" + kopf +
                           felder + "</Steuerfall>\n</Steuerfaelle>\n");
    FallEintrag e;
    EXPECT_TRUE(leser->naechster(&e));
    EXPECT_EQ(FallEintrag::Art::kFall, e.art) << e.fehler;
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(e.fall);
  }

  static Sitzung* sitzung_;
};

Sitzung* SitzungTest::sitzung_ = nullptr;

constexpr char kMaerz2011[] =
    "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" version=\"201101\">";

TEST_F(SitzungTest, UnsupportedKindOrYearNamesWhatIsCovered) {
  // Each row fails for one reason: a year after the last range, a kind outside 57 and 58, a year
  // before 2008, and a year past the templates' own limit of 2014. The ranges belong to the
  // service asked for, so the same year can be accepted by one and refused by another.
  const struct {
    Dienst dienst;
    int art;
    int jahr;
    const char* text;
  } kFaelle[] = {
      {Dienst::kValidierung, 58, 2027,
       "Unterfallart 58 and year 2027 are not supported for validation; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2013 (the plug-in's rules); Unterfallarten 57 "
       "and 58, years 2014 to 2026 (the host's own rules)"},
      {Dienst::kValidierung, 59, 2011,
       "Unterfallart 59 and year 2011 are not supported for validation; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2013 (the plug-in's rules); Unterfallarten 57 "
       "and 58, years 2014 to 2026 (the host's own rules)"},
      {Dienst::kFeldInfo, 57, 2007,
       "Unterfallart 57 and year 2007 are not supported for field information; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2013"},
      // The print templates reach a year further.
      {Dienst::kDruckvorlage, 58, 2015,
       "Unterfallart 58 and year 2015 are not supported for print templates; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2014"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    std::string fehler;
    EXPECT_FALSE(sitzung_->isUnterstuetzt(f.dienst, f.art, f.jahr, &fehler));
    EXPECT_EQ(f.text, fehler);
  }
  // The form page speaks German.
  tavo::host::setSprache(tavo::host::Sprache::kDeutsch);
  // Both texts are fetched while German is set and compared only after the switch back, since the
  // checks further down expect English again.
  std::string deutsch;
  EXPECT_FALSE(sitzung_->isUnterstuetzt(Dienst::kValidierung, 58, 2030, &deutsch));
  std::string druck;
  EXPECT_FALSE(sitzung_->isUnterstuetzt(Dienst::kDruckvorlage, 58, 2015, &druck));
  tavo::host::setSprache(tavo::host::Sprache::kEnglisch);
  // The literal is split after the umlaut in "Prüfung" because a hex escape takes in every hex
  // digit that follows, and the "f" would be read as part of it.
  EXPECT_EQ(
      "Unterfallart 58 und Jahr 2030 werden f\xC3\xBCr die Pr\xC3\xBC"
      "fung nicht unterst\xC3\xBCtzt; unterst\xC3\xBCtzt werden Unterfallarten 57 und 58, "
      "Jahre 2008 bis 2013 (Regeln des Plug-ins); Unterfallarten 57 und 58, Jahre 2014 bis 2026 "
      "(eigene Regeln des Hosts)",
      deutsch);
  EXPECT_EQ(
      "Unterfallart 58 und Jahr 2015 werden f\xC3\xBCr die Druckvorlagen nicht "
      "unterst\xC3\xBCtzt; unterst\xC3\xBCtzt werden Unterfallarten 57 und 58, Jahre 2008 bis "
      "2014",
      druck);
  std::string fehler;
  EXPECT_TRUE(sitzung_->isUnterstuetzt(Dienst::kValidierung, 57, 2008, &fehler));
  EXPECT_EQ("", fehler);

  // Every road says it the same way: a check, and the field information.
  EXPECT_EQ(kFaelle[0].text, sitzung_->findeZiel(58, 2027).fehler);
  const auto fall2027 = fall(
      "<Steuerfall unterfallart=\"58\" zeitraum=\"202703\" finanzamt=\"2801\" version=\"202701\">",
      "<Feld name=\"83\">0</Feld>");
  const Ergebnis e = sitzung_->pruefe(*fall2027, Optionen());
  EXPECT_EQ(Status::kNichtUnterstuetzt, e.status);
  EXPECT_EQ(Quelle::kKeine, e.quelle);
  EXPECT_EQ(kFaelle[0].text, e.fehler);
  EXPECT_FALSE(e.isBestanden());
  // Starts as kOk so that the refusal below proves the call wrote the status. Year 2014 is the
  // telling one: validation covers it by the host's rules, field information ends with 2013.
  Status status = Status::kOk;
  EXPECT_EQ(nullptr, sitzung_->findeFeldInfo(58, 2014, &fehler, &status));
  EXPECT_EQ(Status::kNichtUnterstuetzt, status);
  EXPECT_EQ(
      "Unterfallart 58 and year 2014 are not supported for field information; supported "
      "are Unterfallarten 57 and 58, years 2008 to 2013",
      fehler);
  // Only the plug-in's years are listed, although validation reaches 2026. The extra parentheses
  // keep the macro from splitting the list at its commas.
  EXPECT_EQ((std::vector<int>{2008, 2009, 2010, 2011, 2012, 2013}), sitzung_->getJahre(58));

  // The years after the plug-in's: the host's own rules, Kz 83 recomputed.
  const Ziel& host = sitzung_->findeZiel(58, 2014);
  EXPECT_EQ(Status::kOk, host.status);
  EXPECT_EQ(Quelle::kHost, host.quelle);
  EXPECT_STREQ("host", getQuellenName(host.quelle));
  // Kz 81 of 100 at 19 percent gives 19.00, held as 1900 cents, while Kz 83 says 0.00. The default
  // options do not ask for a recomputation, yet the host's rules deliver one.
  const Ergebnis h = sitzung_->pruefe(
      *fall("<Steuerfall unterfallart=\"58\" zeitraum=\"202003\" finanzamt=\"2801\">",
            "<Feld name=\"81\">100</Feld><Feld name=\"83\">0.00</Feld>"),
      Optionen());
  // kOk says that the check ran, not that the case passed; the deviation shows in code,
  // hostBefunde and isBestanden.
  EXPECT_EQ(Status::kOk, h.status);
  EXPECT_EQ(1, h.code);
  ASSERT_EQ(1u, h.hostBefunde.size());
  EXPECT_EQ("Rechnung_Kz83_Abweichung", h.hostBefunde[0].schluessel);
  ASSERT_TRUE(h.nachrechnung.has_value());
  EXPECT_EQ(1900, h.nachrechnung->berechnetCent);
  EXPECT_TRUE(h.nachrechnung->befunde.empty());  // the comparison is among hostBefunde
  EXPECT_TRUE(h.abgeleitet);
  EXPECT_FALSE(h.isBestanden());
  EXPECT_TRUE(sitzung_->getJahre(59).empty());
}

TEST_F(SitzungTest, ChecksByThePluginAndRecomputesOnlyWhenAsked) {
  // Kz 83 entered as 1900 where the lines give 1900.00: a finding of the
  // plug-in (no decimal point), and the arithmetic leaves the refused value
  // out.
  const auto f = fall(kMaerz2011,
                      "<Feld name=\"09\">12345</Feld><Feld name=\"81\">10000</Feld>"
                      "<Feld name=\"83\">1900,00</Feld>");
  // The same case is checked with and without the option, so differences between the two results
  // come from the option alone.
  const Ergebnis ohne = sitzung_->pruefe(*f, Optionen());
  EXPECT_EQ(Status::kOk, ohne.status);
  EXPECT_STREQ("plugin", getQuellenName(ohne.quelle));
  EXPECT_TRUE(ohne.befunde.hatFehler());
  EXPECT_FALSE(ohne.nachrechnung.has_value());
  EXPECT_FALSE(ohne.isBestanden());
  Optionen mit;
  mit.nachrechnung = true;
  const Ergebnis rechnung = sitzung_->pruefe(*f, mit);
  ASSERT_TRUE(rechnung.nachrechnung.has_value());
  EXPECT_TRUE(rechnung.nachrechnung->anwendbar);
  // 10000 at 19 percent is 1900.00, so 190000 cents, computed from Kz 81 although the text in Kz
  // 83 was refused.
  EXPECT_EQ(190000, rechnung.nachrechnung->berechnetCent);
  // Asking for the arithmetic leaves the number of plug-in errors as it was.
  EXPECT_EQ(ohne.befunde.getFehler().size(), rechnung.befunde.getFehler().size());

  const auto gut = fall(kMaerz2011,
                        "<Feld name=\"09\">12345</Feld><Feld name=\"81\">10000</Feld>"
                        "<Feld name=\"83\">1900.00</Feld>");
  // With a decimal point the value is accepted and equals the computed 1900.00, so the case passes
  // even with the recomputation on.
  const Ergebnis bestanden = sitzung_->pruefe(*gut, mit);
  EXPECT_TRUE(bestanden.isBestanden());
}

TEST_F(SitzungTest, LayoutMadeOncePerKindAndPeriod) {
  std::string fehler;
  const FormularAufbau* a =
      sitzung_->findeAufbau(58, Veranlagungszeitraum("201103", "YYYYZZ"), &fehler);
  ASSERT_NE(nullptr, a) << fehler;
  // The same pointer, not just an equal layout, shows that the second request was answered from
  // the first one's result.
  EXPECT_EQ(a, sitzung_->findeAufbau(58, Veranlagungszeitraum("201103", "YYYYZZ"), &fehler));
  EXPECT_NE(nullptr, a->findeZeile("83"));
  // A year without support gives null and a message, and the layout found before stays untouched.
  EXPECT_EQ(nullptr, sitzung_->findeAufbau(58, Veranlagungszeitraum("203003", "YYYYZZ"), &fehler));
  EXPECT_FALSE(fehler.empty());
}

TEST(PluginPfadeTest, SearchPathsInOrder) {
  using tavo::testhilfe::Umgebung;
  {
    Umgebung umgebung("TAVO_PLUGIN", "/anders/libx.so");
    const auto pfade = getPluginPfade("/opt/tavo/bin/tavo");
    // Has to stop the test on a wrong count, since the iterator below is dereferenced five times
    // without a check against the end.
    ASSERT_EQ(5u, pfade.size());
    auto it = pfade.begin();
    EXPECT_EQ("/anders/libx.so", *it++);
    EXPECT_EQ("/opt/tavo/bin/libplausa.so", *it++);
    // The path is compared as text, so the ".." must stay unresolved.
    EXPECT_EQ("/opt/tavo/bin/../lib/libplausa.so", *it++);
    // Beside the host library, then (for the build tree's host library) the
    // build tree's plug-in.
    EXPECT_EQ(std::string(TAVO_HOST_BAUVERZEICHNIS) + "/libplausa.so", *it++);
    EXPECT_EQ(std::string(TAVO_PLUGIN_BAUVERZEICHNIS) + "/libplausa.so", *it);
  }
  {
    Umgebung umgebung("TAVO_PLUGIN", "");  // empty counts as unset
    const auto pfade = getPluginPfade("/tavo");
    ASSERT_EQ(4u, pfade.size());
    // The program lies in the root directory, so its directory part must not produce a double
    // slash.
    EXPECT_EQ("/libplausa.so", pfade.front());
  }
  {
    // A program found through PATH: its directory comes from the process.
    Umgebung umgebung("TAVO_PLUGIN", nullptr);
    const auto pfade = getPluginPfade("tavo");
    ASSERT_EQ(4u, pfade.size());
    // The bare name "tavo" holds no directory, yet the first path must still be absolute.
    EXPECT_EQ('/', pfade.front().front());
  }
}

}  // namespace
}  // namespace sitzung
}  // namespace tavo
