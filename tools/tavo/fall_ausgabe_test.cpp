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

  TaVoAnmeldeSteuerFall fall_;
  PruefErgebnis befunde_;
};

TEST_F(FallAusgabeTest, JsonLineCarriesEveryMemberInOrder) {
  EXPECT_EQ(
      "{\"file\":\"dir/f\xC3\xA4lle.xml\",\"case\":3,\"unterfallart\":58,\"zeitraum\":\"201103\","
      "\"result\":1,\"findings\":["
      "{\"key\":\"Kennzahl_UStVA_Negativ\",\"number\":201,\"text\":\"201\",\"field\":\"35\","
      "\"index\":0,\"nr1\":1,\"nr2\":1,\"message\":\"Wert zu Kennzahl darf nicht negativ sein\"},"
      "{\"key\":\"ZeichenNichtImZeichensatz\",\"number\":0,\"text\":\"ZeichenNichtImZeichensatz\","
      "\"field\":\"BERATER_ORT\",\"index\":-1,\"nr1\":2,\"nr2\":1,"
      "\"message\":\"Ung\xC3\xBCltiges Zeichen \xE2\x82\xAC\"}]}\n",
      formatiereFallJson("dir/f\xC3\xA4lle.xml", 3, fall_, 1, befunde_, false));

  const std::string mitFeldern = formatiereFallJson("f.xml", 1, fall_, 1, befunde_, true);
  EXPECT_NE(std::string::npos,
            mitFeldern.find("}],\"fields\":[{\"name\":\"35\",\"index\":0,\"nr1\":1,\"nr2\":1,"
                            "\"value\":\"-1000\"},{\"name\":\"BERATER_ORT\",\"index\":-1,"
                            "\"nr1\":2,\"nr2\":1,\"value\":\"K\xC3\xB6ln\\u001a\"}]}\n"))
      << mitFeldern;

  const PruefErgebnis leer;
  EXPECT_EQ(
      "{\"file\":\"f.xml\",\"case\":1,\"unterfallart\":58,\"zeitraum\":\"201103\",\"result\":0,"
      "\"findings\":[]}\n",
      formatiereFallJson("f.xml", 1, fall_, 0, leer, false));
}

TEST_F(FallAusgabeTest, TextNamesEachFindingWithTheFieldsValue) {
  EXPECT_EQ(
      "f.xml, case 2: Unterfallart 58, Zeitraum 201103: 2 findings\n"
      "  Kennzahl_UStVA_Negativ 201, field 35 = \"-1000\": Wert zu Kennzahl darf nicht negativ "
      "sein\n"
      "  ZeichenNichtImZeichensatz ZeichenNichtImZeichensatz, field BERATER_ORT = "
      "\"K\xC3\xB6ln\\x1A\": Ung\xC3\xBCltiges Zeichen \xE2\x82\xAC\n",
      formatiereFallText("f.xml", 2, fall_, 1, befunde_, false));

  const PruefErgebnis leer;
  EXPECT_EQ(
      "f.xml, case 1: Unterfallart 58, Zeitraum 201103: passed\n"
      "  fields:\n"
      "    35 = \"-1000\"\n"
      "    BERATER_ORT[index -1, nr1 2, nr2 1] = \"K\xC3\xB6ln\\x1A\"\n",
      formatiereFallText("f.xml", 1, fall_, 0, leer, true));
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
