// Templates checked before anything is drawn: every fault names the template,
// the element and its line; a sound template draws.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tavo/druck/druck.h"
#include "tavo/druck/vorlage.h"
#include "vorbereitung.h"

namespace {

using tavo::druck::Element;

std::string mini() {
  std::ifstream datei(DRUCK_MINI_VORLAGE, std::ios::binary);
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

// The template read and prepared; the message when either fails.
std::shared_ptr<const tavo::druck::Formular> bereite(const std::string& dokument,
                                                     std::string* fehler) {
  Element wurzel;
  if (!tavo::druck::leseVorlage(dokument, "mini.xml", &wurzel, fehler)) return nullptr;
  return tavo::druck::bereiteVor(wurzel, "mini.xml", fehler);
}

std::string ersetze(std::string text, const std::string& alt, const std::string& neu) {
  const std::size_t stelle = text.find(alt);
  EXPECT_NE(std::string::npos, stelle) << alt;
  if (stelle != std::string::npos) text.replace(stelle, alt.size(), neu);
  return text;
}

TEST(Formular, TheFixtureIsSoundAndKeepsItsParts) {
  std::string fehler;
  const auto formular = bereite(mini(), &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  ASSERT_EQ(1u, formular->seiten.size());
  EXPECT_EQ(10u, formular->seiten[0].schritte.size());
  EXPECT_EQ(
      "Stra\xDF"
      "e \xA4 \xBD",
      formular->seiten[0].schritte[0].text);
  EXPECT_EQ(2, formular->anzahlBetraege);
}

TEST(Formular, FaultsNameTemplateElementAndLine) {
  struct Fall {
    const char* alt;
    const char* neu;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"<linie x1", "<kreis x=\"1\"/><linie x1", "line 14: <kreis>: unknown element"},
      {"formatvorlage=\"block\"", "formatvorlage=\"fett\"",
       "line 13: <absatz>: names the unknown style 'fett'"},
      {"<rahmen x=\"10\"", "<rahmen x=\"175\"", "line 15: <rahmen>: lies off the page"},
      {"<kaestchen name=\"k1\" x=\"10\" y=\"60\"", "<kaestchen name=\"k1\" x=\"10\" y=\"-1\"",
       "line 16: <kaestchen>: lies off the page"},
      {"x2=\"200\"", "x2=\"211\"", "line 14: <linie>: lies off the page"},
      {"<kennzahl x=\"20\" y=\"60\"", "<kennzahl x=\"20\" y=\"6O\"",
       "line 17: <kennzahl>: y is not a number: '6O'"},
      {"<kennzahl x=\"20\" y=\"60\"", "<kennzahl x=\"nan\" y=\"60\"", "x is not a number"},
      {"<kennzahl x=\"20\" y=\"60\"", "<kennzahl x=\"1e300\" y=\"60\"", "x is not a number"},
      {"<kennzahl x=\"20\" ", "<kennzahl ", "line 17: <kennzahl>: the attribute x is missing"},
      {"elementname=\"seite\"", "elementname=\"kreis\"",
       "line 3: <registrierklasse>: registers the unknown element 'kreis'"},
      {"kaestchen=\"k1\"", "kaestchen=\"k9\"", "<auswahl>: names the unknown box 'k9'"},
      {"basis=\"kz81\"", "basis=\"steuer\"",
       "<berechnung>: refers to the amount 'steuer', which is not defined before it"},
      {"seite=\"1\"", "seite=\"2\"", "line 22: <bereich>: names a page the template does not have"},
      {"strichstaerke=\"0.2\"", "strichstaerke=\"0.2\" farbe=\"red\"",
       "<formatvorlage>: farbe is not a colour #RRGGBB: 'red'"},
      {"muster=\"gestrichelt\"", "muster=\"wellig\"", "<formatvorlage>: unknown muster 'wellig'"},
      {"wert=\"kuerzen\"", "wert=\"umbrechen\"",
       "line 6: <konfiguration>: unsupported value 'umbrechen' of felder.ueberlauf"},
      {"<linie x1=\"10\" y1=\"40\" x2=\"200\" y2=\"40\" formatvorlage=\"strich\"/>",
       "<linie x1=\"10\" y1=\"40\" x2=\"200\" y2=\"40\" formatvorlage=\"normal\"/>",
       "<linie>: the style 'normal' is of the wrong kind"},
      {"</laufdaten>", "</laufdaten><laufdaten/>", "<laufdaten>: appears twice"},
      {"<seite nr=\"1\" breite=\"210.0\"", "<seite nr=\"1\" breite=\"0\"",
       "<seite>: the page size must lie between 10 and 5000 mm"},
      {"satz=\"19\"", "satz=\"190\"", "<berechnung>: satz must lie between 0 and 100"},
      {"</bereich>\n    </seite>", "", "mini.xml: the template is not well-formed XML"},
  };
  for (const Fall& fall : faelle) {
    std::string fehler;
    EXPECT_EQ(nullptr, bereite(ersetze(mini(), fall.alt, fall.neu), &fehler)) << fall.neu;
    EXPECT_EQ(0u, fehler.rfind("mini.xml: ", 0)) << fehler;
    EXPECT_NE(std::string::npos, fehler.find(fall.meldung)) << fall.neu << ": " << fehler;
  }
  std::string fehler;
  std::string fremd = ersetze(mini(), "<tavoprint template", "<druck template");
  EXPECT_EQ(nullptr, bereite(ersetze(fremd, "</tavoprint>", "</druck>"), &fehler));
  EXPECT_NE(std::string::npos, fehler.find("<druck>: the root element must be <tavoprint>"))
      << fehler;
}

// A whole-euro amount in a box with a cent column ends before the divider;
// an amount outside the box keeps its width.
TEST(Formular, WholeEuroAmountsEndBeforeTheCentColumn) {
  std::string fehler;
  const auto formular = bereite(ersetze(mini(), "<rahmen x=\"10\" y=\"50\" breite=\"40\"",
                                        "<rahmen x=\"29\" y=\"79.5\" breite=\"32\""),
                                &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  const auto& schritte = formular->seiten[0].schritte;
  EXPECT_DOUBLE_EQ(29 + 32 - 8 - 0.5 - 30, schritte[7].breite);  // kz81, euro
  EXPECT_DOUBLE_EQ(30, schritte[8].breite);                      // the tax, outside
}

TEST(Formular, ComputedAmountsAreThoseThePrintShows) {
  std::string fehler;
  const auto formular = bereite(mini(), &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  const struct {
    const char* kz81;
    std::optional<long long> steuer;
  } kFaelle[] = {{"10000", 190000},
                 {"-3", -57},
                 {"0", 0},
                 {"", std::nullopt},
                 // Printed as it stands, so nothing is computed from it.
                 {"10.000", std::nullopt}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.kz81);
    tavo::druck::Werte werte;
    werte.kennzahlen["81"] = f.kz81;
    const std::vector<tavo::druck::BerechneterBetrag> betraege =
        tavo::druck::berechneBetraege(*formular, werte);
    ASSERT_EQ(1u, betraege.size());  // the Kennzahl's own amount is no computed one
    EXPECT_EQ("steuer", betraege[0].name);
    EXPECT_EQ(f.steuer, betraege[0].cent);
  }
}

TEST(Formular, DrawsBlankAndFilledIntoOnePdfA) {
  std::string fehler;
  const auto formular = bereite(mini(), &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  tavo::druck::Ressourcen ressourcen;
  ASSERT_TRUE(tavo::druck::Ressourcen::finde(&ressourcen, &fehler)) << fehler;
  tavo::druck::PdfDokument dokument(ressourcen);
  tavo::druck::Werte werte;
  werte.kennzahlen["81"] = "1234567";
  // Far wider than its box (and than any field): cut in one pass.
  werte.quellen["NAME"] = std::string(1 << 20, 'W');
  werte.quellen["Z"] = "1";
  ASSERT_TRUE(dokument.fuegeHinzu(*formular, nullptr, {}, "", &fehler)) << fehler;
  ASSERT_TRUE(dokument.fuegeHinzu(*formular, &werte, {{"1", "83", "", "\xA4", "Befund \xA4"}},
                                  "Befunde", &fehler))
      << fehler;
  std::string pdf;
  ASSERT_TRUE(dokument.alsBytes(&pdf, &fehler)) << fehler;
  EXPECT_EQ(0u, pdf.rfind("%PDF-1.4", 0));
  EXPECT_NE(std::string::npos, pdf.find("<pdfaid:part>1</pdfaid:part>"));
  // The title's markup characters reach the metadata escaped.
  EXPECT_NE(std::string::npos, pdf.find("Probe &amp; &lt;Test&gt;"));
  EXPECT_FALSE(dokument.alsBytes(&pdf, &fehler));
  EXPECT_NE(std::string::npos, fehler.find("already finished"));
}

// Kennzahl numbers match as numbers: the template's "9" and a case's "09"
// are Kennzahl 9.
TEST(Formular, KennzahlNumbersMatchAsNumbers) {
  const struct {
    const char* name;
    const char* nummer;
  } kFaelle[] = {{"09", "9"}, {"9", "9"}, {"81", "81"}, {"000", "0"}, {"0", "0"}, {"A9", "A9"}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.nummer, tavo::druck::kennzahlNummer(f.name));
  }
  std::string fehler;
  const auto formular =
      bereite(ersetze(mini(), "kennzahl=\"81\" x=\"30\"", "kennzahl=\"081\" x=\"30\""), &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  EXPECT_EQ("81", formular->seiten[0].schritte[7].kennzahl);
}

// A value longer than its field or wider than its box is reported with what
// shows of it; a value that fits, or an amount that fits once set smaller,
// is not.
TEST(Formular, CutValuesAreReported) {
  std::string fehler;
  const auto formular = bereite(
      ersetze(mini(), "quelle=\"NAME\" x=\"10\"", "quelle=\"NAME\" maxlaenge=\"8\" x=\"10\""),
      &fehler);
  ASSERT_NE(nullptr, formular) << fehler;
  tavo::druck::Ressourcen ressourcen;
  ASSERT_TRUE(tavo::druck::Ressourcen::finde(&ressourcen, &fehler)) << fehler;
  const struct {
    const char* name;
    const char* kz81;
    const char* gedruckt;  // of the first value cut; null: nothing cut
    std::size_t anzahl;
  } kFaelle[] = {
      {"Kurz", "100", nullptr, 0},
      {"Steuerkanzlei", "100", "Steuerka", 1},  // longer than the field holds
      {"WWWWWWWWWW", "100", "WWWWWWW", 1},      // then wider than its box
      // An amount wider than its box is set smaller, not cut; a text in an
      // amount's box is cut beyond that.
      {"Kurz", "1234567890123", nullptr, 0},
      {"Kurz", "123456789012345678901234567x", "12345678901234567890123", 1},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    tavo::druck::Werte werte;
    werte.quellen["NAME"] = f.name;
    werte.kennzahlen["81"] = f.kz81;
    std::vector<tavo::druck::Kuerzung> kuerzungen;
    ASSERT_TRUE(tavo::druck::findeKuerzungen(*formular, werte, ressourcen, &kuerzungen, &fehler))
        << fehler;
    ASSERT_EQ(f.anzahl, kuerzungen.size());
    if (f.gedruckt == nullptr) continue;
    EXPECT_EQ(1, kuerzungen[0].seite);
    EXPECT_EQ(f.gedruckt, kuerzungen[0].gedruckt);
  }
}

}  // namespace
