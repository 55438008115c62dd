/*
 * Checks the permitted byte set itself, then runs pruefeZeichensatz over cases built with baueFall
 * and compares its return value, the findings in their compact form and one full message text.
 * Each run pairs a new case with a new PruefErgebnis, so no finding carries over from one value to
 * the next.
 */
#include "validation/zeichensatz_pruefung.h"

#include <gtest/gtest.h>

#include "plausa/testing/test_faelle.h"

namespace plausa {
namespace {

using testing::baueFall;
using testing::befunde;
using testing::FallDaten;

TEST(ZeichensatzPruefungTest, SetHoldsExactlyThePrintableBytesWithoutNoBreakSpace) {
  const std::string& erlaubt = erlaubteZeichen();
  // 0x20 to 0x7E gives 95 bytes and 0xA1 to 0xFF another 95. Together with the loop below, the
  // size also rules out duplicates.
  EXPECT_EQ(190u, erlaubt.size());
  for (int c = 0; c < 256; ++c) {
    const bool erwartet = (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF);
    EXPECT_EQ(erwartet, erlaubt.find(static_cast<char>(c)) != std::string::npos) << c;
  }
}

TEST(ZeichensatzPruefungTest, RefusesControlBytesAndNoBreakSpaceOnly) {
  // The literal with \xDF is split because the following e would otherwise be read as one more hex
  // digit.
  const struct {
    const char* wert;
    bool gemeldet;
  } kFaelle[] = {
      {"", false},
      {"Stra\xDF"
       "e 1 ~",
       false},
      {"\xA4 und \xE4", false},
      {"\xFF\xA1", false},
      {"a\tb", true},
      {"a\nb", true},
      {"a\rb", true},
      {"\xA0", true},
      {"\x7F", true},
      {"\x80", true},
      {"\x9F", true},
      {"\x1A", true},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.wert);
    FallDaten d;
    d.felder = {{"BERATER_ORT", f.wert}};
    auto fall = baueFall(d);
    PruefErgebnis ergebnis;
    EXPECT_EQ(f.gemeldet, pruefeZeichensatz(*fall, ergebnis));
    EXPECT_EQ(f.gemeldet ? 1u : 0u, ergebnis.getFehler().size());
    // The case is handed over even when nothing is reported.
    EXPECT_EQ(fall.get(), ergebnis.getSteuerFall());
  }
}

TEST(ZeichensatzPruefungTest, ReportsEachOffendingFieldOnceWithItsKey) {
  FallDaten d;
  // Three bad bytes in one value still make one finding.
  d.felder = {{"BERATER_ORT", "K\x01ln\x02\x03"},
              {"35", "1000"},
              {"MANDANT_NAME", "X\tY", -1, 2, 3},
              {"83", "19\n0"}};
  auto fall = baueFall(d);
  PruefErgebnis ergebnis;
  EXPECT_TRUE(pruefeZeichensatz(*fall, ergebnis));
  EXPECT_EQ((std::vector<std::string>{
                "formalePruefung 0/ZeichenNichtImZeichensatz N:BERATER_ORT (0,1,1)",
                "formalePruefung 0/ZeichenNichtImZeichensatz N:MANDANT_NAME (-1,2,3)",
                "formalePruefung 0/ZeichenNichtImZeichensatz N:83 (0,1,1)"}),
            befunde(ergebnis));
  EXPECT_EQ(
      "Das Feld '$BERATER_ORT$' enth\xE4"
      "lt ein oder mehrere ung\xFC"
      "ltige Zeichen.",
      ergebnis.getFehler()[0].text);
}

}  // namespace
}  // namespace plausa
