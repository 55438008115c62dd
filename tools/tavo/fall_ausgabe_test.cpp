#include "fall_ausgabe.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace cli {
namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;

class FallAusgabeTest : public ::testing::Test {
 protected:
  FallAusgabeTest()
      : fall_(Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ"), 2801, "201101", false) {
    fall_.fuegeFeldHinzu(FeldSchluessel(0, "35", 1, 1), "-1000");
    fall_.fuegeFeldHinzu(FeldSchluessel(-1, "BERATER_ORT", 2, 1), "K\xF6ln\x1A");
    befunde_.addFehler(MeldungsSchluessel("Kennzahl_UStVA_Negativ"), FehlerNummer(201, "201"),
                       FeldSchluesselListe("35"), 0, 1, 1,
                       "Wert zu Kennzahl darf nicht negativ sein");
    befunde_.addFehler(MeldungsSchluessel("ZeichenNichtImZeichensatz"),
                       FehlerNummer(0, "ZeichenNichtImZeichensatz"), -1, "BERATER_ORT", 2, 1,
                       "Ung\xFCltiges Zeichen \xA4");
  }

  // Case `nummer` as read from a file: the case on line 4, its fields on
  // lines 5 and 6.
  tavo::host::FallEintrag eintrag(int nummer) const {
    tavo::host::FallEintrag e;
    e.nummer = nummer;
    e.zeile = 4;
    e.fall.reset(new TaVoAnmeldeSteuerFall(fall_));
    e.feldZeilen = {5, 6};
    return e;
  }

  TaVoAnmeldeSteuerFall fall_;
  PruefErgebnis befunde_;
};

TEST_F(FallAusgabeTest, JsonLineCarriesEveryMemberInOrder) {
  EXPECT_EQ(
      "{\"file\":\"dir/f\xC3\xA4lle.xml\",\"case\":3,\"line\":4,\"unterfallart\":58,\"zeitraum\":\"201103\","
      "\"result\":1,\"findings\":["
      "{\"key\":\"Kennzahl_UStVA_Negativ\",\"number\":201,\"text\":\"201\",\"field\":\"35\","
      "\"index\":0,\"nr1\":1,\"nr2\":1,\"line\":5,"
      "\"message\":\"Wert zu Kennzahl darf nicht negativ sein\"},"
      "{\"key\":\"ZeichenNichtImZeichensatz\",\"number\":0,\"text\":\"ZeichenNichtImZeichensatz\","
      "\"field\":\"BERATER_ORT\",\"index\":-1,\"nr1\":2,\"nr2\":1,\"line\":6,"
      "\"message\":\"Ung\xC3\xBCltiges Zeichen \xE2\x82\xAC\"}]}\n",
      formatiereFallJson("dir/f\xC3\xA4lle.xml", eintrag(3), 1, befunde_, false));

  const std::string mitFeldern = formatiereFallJson("f.xml", eintrag(1), 1, befunde_, true);
  EXPECT_NE(std::string::npos,
            mitFeldern.find("}],\"fields\":[{\"name\":\"35\",\"index\":0,\"nr1\":1,\"nr2\":1,"
                            "\"value\":\"-1000\"},{\"name\":\"BERATER_ORT\",\"index\":-1,"
                            "\"nr1\":2,\"nr2\":1,\"value\":\"K\xC3\xB6ln\\u001a\"}]}\n"))
      << mitFeldern;

  const PruefErgebnis leer;
  EXPECT_EQ(
      "{\"file\":\"f.xml\",\"case\":1,\"line\":4,\"unterfallart\":58,\"zeitraum\":\"201103\","
      "\"result\":0,\"findings\":[]}\n",
      formatiereFallJson("f.xml", eintrag(1), 0, leer, false));
}

TEST_F(FallAusgabeTest, TextNamesEachFindingWithTheFieldsValue) {
  EXPECT_EQ(
      "f.xml, case 2: Unterfallart 58, Zeitraum 201103: 2 findings\n"
      "  f.xml:5: Kennzahl_UStVA_Negativ 201, field 35 = \"-1000\": Wert zu Kennzahl darf nicht negativ "
      "sein\n"
      "  f.xml:6: ZeichenNichtImZeichensatz ZeichenNichtImZeichensatz, field BERATER_ORT = "
      "\"K\xC3\xB6ln\\x1A\": Ung\xC3\xBCltiges Zeichen \xE2\x82\xAC\n",
      formatiereFallText("f.xml", eintrag(2), 1, befunde_, false));

  // A finding of a field the file does not hold takes the case's line.
  PruefErgebnis fehlt;
  fehlt.addFehler(MeldungsSchluessel("Kennzahl_Pflicht_fehlt"), FehlerNummer(90, "90"), 0, "83",
                  1, 1, "Pflichtkennzahl nicht vorhanden");
  EXPECT_EQ(
      "f.xml, case 2: Unterfallart 58, Zeitraum 201103: 1 finding\n"
      "  f.xml:4: Kennzahl_Pflicht_fehlt 90, field 83: Pflichtkennzahl nicht vorhanden\n",
      formatiereFallText("f.xml", eintrag(2), 1, fehlt, false));

  const PruefErgebnis leer;
  EXPECT_EQ(
      "f.xml, case 1: Unterfallart 58, Zeitraum 201103: passed\n"
      "  fields:\n"
      "    35 = \"-1000\"\n"
      "    BERATER_ORT[index -1, nr1 2, nr2 1] = \"K\xC3\xB6ln\\x1A\"\n",
      formatiereFallText("f.xml", eintrag(1), 0, leer, true));
}

TEST_F(FallAusgabeTest, InputErrorsNameFileLineAndCase) {
  EXPECT_EQ("{\"file\":\"f.xml\",\"case\":4,\"error\":\"line 12: zeitraum \\\"2011\\\" is bad\"}\n",
            formatiereFehlerJson("f.xml", 4, 12, "zeitraum \"2011\" is bad"));
  EXPECT_EQ("{\"file\":\"f.xml\",\"error\":\"cannot open the file\"}\n",
            formatiereFehlerJson("f.xml", 0, 0, "cannot open the file"));
  EXPECT_EQ("f.xml:12: case 4: bad", formatiereFehlerMeldung("f.xml", 4, 12, "bad"));
  EXPECT_EQ("f.xml: bad", formatiereFehlerMeldung("f.xml", 0, 0, "bad"));
}

TEST_F(FallAusgabeTest, BilanzCountsCasesAndErrors) {
  Bilanz b;
  b.geprueft = 3;
  b.bestanden = 2;
  b.mitBefunden = 1;
  b.dateien = 1;
  EXPECT_EQ("3 cases validated in 1 file: 2 passed, 1 with findings\n", formatiereBilanz(b));
  b.eingabeFehler = 1;
  b.dateien = 2;
  EXPECT_EQ("3 cases validated in 2 files: 2 passed, 1 with findings, 1 input error\n",
            formatiereBilanz(b));
}

}  // namespace
}  // namespace cli
}  // namespace tavo
