/*
 * Exercises uebernehmeKz09 on small cases and reads the result back from the case itself. Two
 * table tests build a fresh case per row, run the split and compare the four target fields through
 * ziele and erwarte. The first starts without fields of its own, the second with one field already
 * set. The last test watches the trace instead of the fields.
 */
#include "validation/kz09_uebernahme.h"

#include <gtest/gtest.h>

#include "plausa/testing/test_faelle.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using testing::baueFall;
using testing::FallDaten;
using testing::feldWert;
using testing::TestFeld;

// Stands for a field the case does not have. It differs from "" on purpose: a field can be present
// and empty, and the rows below tell the two apart.
const char kFehlt[] = "<fehlt>";

// The rows and ziele fill this by position, so the order of the members must stay surname,
// designation, phone, client.
struct Ziel {
  std::string nachname, bezeichnung, telefon, mandant;
};

Ziel ziele(const tavo::data::TaVoSteuerFallBase& fall) {
  return {feldWert(fall, "BERATER_NACHNAME"), feldWert(fall, "BERATER_BEZEICHNUNG"),
          feldWert(fall, "BERATER_TELEFON"), feldWert(fall, "MANDANT_NAME")};
}

void erwarte(const Ziel& erwartet, const Ziel& ist) {
  EXPECT_EQ(erwartet.nachname, ist.nachname);
  EXPECT_EQ(erwartet.bezeichnung, ist.bezeichnung);
  EXPECT_EQ(erwartet.telefon, ist.telefon);
  EXPECT_EQ(erwartet.mandant, ist.mandant);
}

// The two phone parts are joined with nothing between them: "0301" and "12345" give "030112345".
// An empty part leaves its field missing instead of creating an empty one.
TEST(Kz09UebernahmeTest, SplitsTheValueIntoAdviserAndClientFields) {
  const struct {
    const char* kz09;
    Ziel erwartet;
  } kFaelle[] = {
      {"12345*Muster*Steuerberater*0301*12345*Firma X",
       {"Muster", "Steuerberater", "030112345", "Firma X"}},
      // Parts after the sixth are ignored.
      {"12345*Muster*Steuerberater*0301*12345*Firma X*mehr*",
       {"Muster", "Steuerberater", "030112345", "Firma X"}},
      // Five parts, with or without a trailing separator: no client.
      {"12345*Muster*Steuerberater*0301*12345", {"Muster", "Steuerberater", "030112345", kFehlt}},
      {"12345*Muster*Steuerberater*0301*12345*", {"Muster", "Steuerberater", "030112345", kFehlt}},
      // Empty parts set nothing; one half of the phone number is enough.
      {"12345**Steuerberater*0301*12345*X", {kFehlt, "Steuerberater", "030112345", "X"}},
      {"12345*Muster***4711*", {"Muster", kFehlt, "4711", kFehlt}},
      {"12345*****X", {kFehlt, kFehlt, kFehlt, "X"}},
      // Four parts: nothing at all.
      {"12345*Muster*Steuerberater*0301", {kFehlt, kFehlt, kFehlt, kFehlt}},
      {"12345*Muster*Steuerberater*0301*", {kFehlt, kFehlt, kFehlt, kFehlt}},
      {"1234567890", {kFehlt, kFehlt, kFehlt, kFehlt}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.kz09);
    // A new case for each row, because adviser fields left by an earlier row would block the split
    // in the next one.
    auto fall = baueFall(FallDaten());
    uebernehmeKz09(f.kz09, *fall, nullptr);
    erwarte(f.erwartet, ziele(*fall));
  }
}

// Adviser fields and client name are decided separately. An adviser field that is present, even
// with an empty value, blocks all three: with BERATER_NACHNAME "" the phone stays missing while
// MANDANT_NAME still becomes "Firma X". An empty MANDANT_NAME, by contrast, is filled.
TEST(Kz09UebernahmeTest, KeepsAdviserDataAndNonEmptyClientNameOfTheCase) {
  const std::string kz09 = "12345*Muster*Steuerberater*0301*12345*Firma X";
  const struct {
    TestFeld vorhanden;
    Ziel erwartet;
  } kFaelle[] = {
      {{"BERATER_TELEFON", "089"}, {kFehlt, kFehlt, "089", "Firma X"}},
      {{"BERATER_NACHNAME", ""}, {"", kFehlt, kFehlt, "Firma X"}},
      {{"BERATER_BEZEICHNUNG", "StB"}, {kFehlt, "StB", kFehlt, "Firma X"}},
      {{"MANDANT_NAME", ""}, {"Muster", "Steuerberater", "030112345", "Firma X"}},
      {{"MANDANT_NAME", "Alt"}, {"Muster", "Steuerberater", "030112345", "Alt"}},
      // Another index is another field: it does not stop the split.
      {{"BERATER_TELEFON", "089", 2}, {"Muster", "Steuerberater", "030112345", "Firma X"}},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.vorhanden.name + "=" + f.vorhanden.wert);
    FallDaten d;
    d.felder = {f.vorhanden};
    auto fall = baueFall(d);
    uebernehmeKz09(kz09, *fall, nullptr);
    erwarte(f.erwartet, ziele(*fall));
  }
}

// Each of the six parts gives two lines, the state before the cut and the part found; the four
// target fields follow. The trace shows the phone halves with a blank between them, 'c d', unlike
// the stored value.
TEST(Kz09UebernahmeTest, WritesItsTraceWhenTheLoggerIsEnabled) {
  tavo::tools::LogMitschnitt mitschnitt({"test.kz09"});
  auto fall = baueFall(FallDaten());
  uebernehmeKz09("1*a*b*c*d*e", *fall, tavo::tools::Logger::getInstance("test.kz09"));
  EXPECT_EQ((std::vector<std::string>{
                "Data: '1*a*b*c*d*e' Left: '' Right: ''", "'1' gefunden.",
                "Data: 'a*b*c*d*e' Left: '1' Right: 'a*b*c*d*e'", "'a' gefunden.",
                "Data: 'b*c*d*e' Left: 'a' Right: 'b*c*d*e'", "'b' gefunden.",
                "Data: 'c*d*e' Left: 'b' Right: 'c*d*e'", "'c' gefunden.",
                "Data: 'd*e' Left: 'c' Right: 'd*e'", "'d' gefunden.",
                "Data: 'e' Left: 'd' Right: 'e'", "'e' gefunden.", "BERATER_NACHNAME: 'a' ",
                "BERATER_BEZEICHNUNG: 'b' ", "BERATER_TELEFON: 'c d' ", "MANDANT_NAME: 'e' "}),
            mitschnitt.texte());
}

}  // namespace
}  // namespace plausa
