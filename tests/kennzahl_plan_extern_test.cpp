// Uses plausa::KennzahlPlan the way a program outside the plug-in does: linked
// against libplausa.so and the host library only, through the class's
// exported members.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "kennzahl/kennzahl_plan.h"
#include "tavo/feld_format.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"

namespace {

using plausa::KennzahlPlan;
using tavo::data::KennzahlMetaInformation;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// The length 13 is set twice, in the format and in the meta information, and the two are kept
// equal here.
KennzahlMetaInformation betragOhneCent() {
  KennzahlMetaInformation info;
  info.setFormat(
      tavo::tavobasis::FeldFormatGeldOhneCent(13, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', 'N'));
  info.setMaxLaenge(13);
  return info;
}

// Describes a field whose value is "1", one character long; the SVZ test uses it for Kennzahl 10.
KennzahlMetaInformation jaFeld() {
  KennzahlMetaInformation info;
  info.setFormat(tavo::tavobasis::FeldFormatJa("1", 'J'));
  info.setMaxLaenge(1);
  return info;
}

TEST(KennzahlPlanExternTest, ChecksValuesAndReportsFindings) {
  // The plan's numbers match the case below: period 3 goes with 201103, and 28 with the first two
  // digits of tax office 2801. The other tests pair them alike, such as 91 with 9101.
  KennzahlPlan plan(2011, 3, 28);
  const TaVoAnmeldeSteuerFall fall(Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ"), 2801,
                                   "201101", false);
  KennzahlMetaInformation info = betragOhneCent();
  PruefErgebnis ergebnis;

  EXPECT_EQ(KennzahlPlan::KZ_OK, plan.checkKennzahl("35", "1000", info, ergebnis, fall));
  EXPECT_FALSE(ergebnis.hatFehler());

  // Findings accumulate in the same result over the calls. The valid "1000" added none, so "0100"
  // with its leading zero and the number 100 make exactly two, in call order.
  EXPECT_EQ(KennzahlPlan::KZ_FUEHRENDE_NULL,
            plan.checkKennzahl("35", "0100", info, ergebnis, fall));
  // 100 is just past the numbers 0 to 99 that the plan's bitset<100> can hold.
  EXPECT_EQ(KennzahlPlan::KZ_UNGUELTIG, plan.checkKennzahl("100", "1", info, ergebnis, fall));
  ASSERT_EQ(2u, ergebnis.getFehler().size());

  const PruefErgebnis::Fehler& null = ergebnis.getFehler()[0];
  EXPECT_EQ("Kennzahl_UStVA_Unzulaessige_Fuehrende_Null", null.schluessel);
  EXPECT_EQ(199, null.nummer);
  EXPECT_EQ("199", null.nummerText);
  EXPECT_EQ("35", null.feld);
  EXPECT_EQ("Die Angabe von fuehrenden Nullen ist nicht zulaessig", null.text);

  const PruefErgebnis::Fehler& unbekannt = ergebnis.getFehler()[1];
  EXPECT_EQ("Kennzahl_UStVA_Ungueltig", unbekannt.schluessel);
  EXPECT_EQ(60, unbekannt.nummer);
  EXPECT_EQ("100", unbekannt.feld);
  EXPECT_EQ("Kennzahl ist in diesem Anmeldungszeitraum nicht gueltig. ", unbekannt.text);
}

// The SVZ flag of a host case is read across the two libraries.
TEST(KennzahlPlanExternTest, SvzRegistrationOfAHostCase) {
  // One plan serves both cases, which differ only in the last constructor argument, so the
  // differing results can come only from that flag.
  KennzahlPlan svz(2011, 0, 91);
  const Veranlagungszeitraum zeitraum("201100", "YYYYZZ");
  const TaVoAnmeldeSteuerFall mitSvz(Unterfallart(57), zeitraum, 9101, "201101", true);
  const TaVoAnmeldeSteuerFall ohneSvz(Unterfallart(57), zeitraum, 9101, "201101", false);
  KennzahlMetaInformation info = jaFeld();
  PruefErgebnis ergebnis;

  EXPECT_EQ(KennzahlPlan::KZ_OK, svz.checkKennzahl("10", "1", info, ergebnis, mitSvz));
  EXPECT_EQ(KennzahlPlan::KZ_LAND_SPEZ211, svz.checkKennzahl("10", "1", info, ergebnis, ohneSvz));
  ASSERT_EQ(1u, ergebnis.getFehler().size());
  EXPECT_EQ("Kennzahl nur bei SVZ-Anmeldung erlaubt", ergebnis.getFehler()[0].text);

  // With no Kennzahl present, every mandatory one is returned as missing. The extra parentheses
  // keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<int>{9, 38}), svz.checkPflichtKennzahlen(std::bitset<100>(), mitSvz));
}

// With 9 present only 83 is still missing, while the plan's own mandatory set does not depend on
// what a case contains.
TEST(KennzahlPlanExternTest, MandatoryKennzahlenPairsAndCopies) {
  KennzahlPlan plan(11, 41, 55);
  const TaVoAnmeldeSteuerFall fall(Unterfallart(58), Veranlagungszeitraum("201141", "YYYYZZ"), 5501,
                                   "201101", false);
  std::bitset<100> vorhanden;
  vorhanden.set(9);
  EXPECT_EQ((std::vector<int>{83}), plan.checkPflichtKennzahlen(vorhanden, fall));
  EXPECT_TRUE(plan.getPflichtKennzahlen().test(83));

  // The state passes through the copy constructor and then the assignment. The target starts as a
  // plan for other values, so the expected pairs and mandatory set show that assignment replaced
  // its contents.
  KennzahlPlan kopie(plan);
  KennzahlPlan zugewiesen(2001, 0, 0);
  zugewiesen = kopie;
  const std::vector<plausa::PAAR> paare = zugewiesen.getPaare();
  ASSERT_EQ(10u, paare.size());
  // A pair joins a tax base with its tax, here 35 with 36.
  EXPECT_EQ(35, paare[0].bemessungsgrundlage);
  EXPECT_EQ(36, paare[0].steuer);
  EXPECT_EQ(plan.getPflichtKennzahlen(), zugewiesen.getPflichtKennzahlen());
}

}  // namespace
