/*
 * Pins the exact bytes that the formatting functions return for one small case with two fields and
 * two findings. The fixture builds that case and its findings in ISO 8859-15, and eintrag() wraps
 * a copy as if it had been read from a file. The tests hand these to the JSON, text, error and
 * summary formatters, comparing either whole strings or telling fragments, so member order,
 * spacing and line ends are part of what is checked. Tables of inputs cover the text variants and
 * the mapping from error texts to codes.
 */
#include "fall_ausgabe.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace cli {
namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// googletest constructs this fixture anew for every TEST_F, so findings added in one test never
// reach another.
class FallAusgabeTest : public ::testing::Test {
 protected:
  FallAusgabeTest()
      : fall_(Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ"), 2801, "201101", false) {
    fall_.fuegeFeldHinzu(FeldSchluessel(0, "35", 1, 1), "-1000");
    // \xF6 is ö in ISO 8859-15. The control character \x1A stands where the file's text has a
    // check mark, so the value held by the case and the file's own text differ. Index -1 and nr1 2
    // make the text output print the coordinates in brackets.
    fall_.fuegeFeldHinzu(FeldSchluessel(-1, "BERATER_ORT", 2, 1), "K\xF6ln\x1A");
    befunde_.addFehler(MeldungsSchluessel("Kennzahl_UStVA_Negativ"), FehlerNummer(201, "201"),
                       FeldSchluesselListe("35"), 0, 1, 1,
                       "Wert zu Kennzahl darf nicht negativ sein");
    // The byte \xA4 is the euro sign in ISO 8859-15 but a different sign in ISO 8859-1, so the
    // expected \xE2\x82\xAC shows which of the two encodings is converted. The number is 0 while
    // its text repeats the key; the text output prints that text, not the 0.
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
    // Each entry gets its own copy of the case, so one test can call eintrag() repeatedly with
    // different numbers while fall_ stays as it was.
    e.fall.reset(new TaVoAnmeldeSteuerFall(fall_));
    e.feldZeilen = {5, 6};
    e.feldTexte[1] = "K\xC3\xB6ln\xE2\x9C\x93";  // the file's text of the refused character
    return e;
  }

  TaVoAnmeldeSteuerFall fall_;
  PruefErgebnis befunde_;
};

// The first comparison covers the complete line. Without a layout the label falls back to the
// field's name, and the value of BERATER_ORT is the text from feldTexte, not the converted \x1A.
// The file name is valid UTF-8, so there is no "file_bytes".
TEST_F(FallAusgabeTest, JsonLineCarriesEveryMemberInOrder) {
  EXPECT_EQ(
      "{\"file\":\"dir/f\xC3\xA4lle.xml\",\"case\":3,\"line\":4,\"unterfallart\":58,"
      "\"zeitraum\":\"201103\",\"finanzamt\":2801,\"version\":\"201101\",\"result\":1,"
      "\"findings\":["
      "{\"key\":\"Kennzahl_UStVA_Negativ\",\"number\":201,\"text\":\"201\",\"field\":\"35\","
      "\"index\":0,\"nr1\":1,\"nr2\":1,\"line\":5,\"label\":\"35\",\"value\":\"-1000\","
      "\"message\":\"Wert zu Kennzahl darf nicht negativ sein\"},"
      "{\"key\":\"ZeichenNichtImZeichensatz\",\"number\":0,\"text\":\"ZeichenNichtImZeichensatz\","
      "\"field\":\"BERATER_ORT\",\"index\":-1,\"nr1\":2,\"nr2\":1,\"line\":6,"
      "\"label\":\"BERATER_ORT\",\"value\":\"K\xC3\xB6ln\xE2\x9C\x93\","
      "\"message\":\"Ung\xC3\xBCltiges Zeichen \xE2\x82\xAC\"}]}\n",
      formatiereFallJson("dir/f\xC3\xA4lle.xml", eintrag(3), 1, befunde_, false, nullptr));

  // The fields as the plug-in holds them; a name that is not UTF-8 kept in
  // file_bytes.
  const std::string mitFeldern =
      formatiereFallJson("f\xFF.xml", eintrag(1), 1, befunde_, true, nullptr);
  // The single byte \xFF is not valid UTF-8: the readable name shows U+FFFD in its place, and the
  // base64 decodes to the exact bytes f, \xFF, ".xml". Position 0 requires both members to open
  // the line.
  EXPECT_EQ(0u, mitFeldern.find("{\"file\":\"f\xEF\xBF\xBD.xml\",\"file_bytes\":\"Zv8ueG1s\","))
      << mitFeldern;
  EXPECT_NE(std::string::npos,
            mitFeldern.find("}],\"fields\":[{\"name\":\"35\",\"index\":0,\"nr1\":1,\"nr2\":1,"
                            "\"value\":\"-1000\"},{\"name\":\"BERATER_ORT\",\"index\":-1,"
                            "\"nr1\":2,\"nr2\":1,\"value\":\"K\xC3\xB6ln\\u001a\"}]}\n"))
      << mitFeldern;

  // A finding about the whole return has no label; one about a field the
  // file does not hold no value.
  PruefErgebnis ganz;
  ganz.addFehler(MeldungsSchluessel("AnmStZeitraum_UStVA_falsch"), FehlerNummer(10, "10"),
                 FeldSchluesselListe("???????"), 0, 1, 1, "Zeitraum falsch");
  // Field 83 is named but absent from the case: the label is still "83", while the line falls back
  // to 4 and the value is null.
  ganz.addFehler(MeldungsSchluessel("Kennzahl_Pflicht_fehlt"), FehlerNummer(90, "90"), 0, "83", 1,
                 1, "fehlt");
  const std::string zeile = formatiereFallJson("f.xml", eintrag(1), 1, ganz, false, nullptr);
  EXPECT_NE(std::string::npos, zeile.find("\"line\":4,\"label\":null,\"value\":null,")) << zeile;
  EXPECT_NE(std::string::npos, zeile.find("\"line\":4,\"label\":\"83\",\"value\":null,")) << zeile;
}

TEST_F(FallAusgabeTest, TextLinesNameCaseFieldLabelValueAndKey) {
  // A const object without an initializer compiles here because each member of TextArt has a
  // default; a new member without one would break this line.
  const TextArt schlicht;
  EXPECT_EQ(
      "f.xml:5: case 2, Kz 35 = \"-1000\": Kennzahl_UStVA_Negativ 201: Wert zu Kennzahl darf "
      "nicht negativ sein\n"
      "f.xml:6: case 2, field BERATER_ORT[index -1, nr1 2, nr2 1] = \"K\xC3\xB6ln\xE2\x9C\x93\": "
      "ZeichenNichtImZeichensatz ZeichenNichtImZeichensatz: Ung\xC3\xBCltiges Zeichen "
      "\xE2\x82\xAC\n",
      formatiereFallText("f.xml", eintrag(2), 1, befunde_, schlicht, nullptr));

  PruefErgebnis weitere;
  // The message ends in a blank on purpose; the expected text has none before the line end.
  weitere.addFehler(MeldungsSchluessel("AnmStZeitraum_UStVA_falsch"), FehlerNummer(10, "10"),
                    FeldSchluesselListe("???????"), 0, 1, 1, "Zeitraum falsch ");
  weitere.addFehler(MeldungsSchluessel("Kennzahl_Pflicht_fehlt"), FehlerNummer(90, "90"), 0, "83",
                    1, 1, "Pflichtkennzahl nicht vorhanden");
  TextArt farbig;
  farbig.farbe = true;
  const PruefErgebnis leer;
  TextArt bestandene;
  bestandene.bestandene = true;
  TextArt felder;
  felder.bestandene = true;
  felder.mitFeldern = true;
  // The rows refer to the locals above rather than copying them. The result is given separately
  // from the findings, which allows the row with result 3 and no findings: it must print a line
  // even though passed cases are not requested.
  const struct {
    const char* name;
    std::string datei;
    int ergebnis;
    const PruefErgebnis& befunde;
    const TextArt& art;
    std::string erwartet;
  } kFaelle[] = {
      {"whole return, missing field on the case's line, trailing blank dropped", "f.xml", 1,
       weitere, schlicht,
       "f.xml:4: case 7, whole return: AnmStZeitraum_UStVA_falsch 10: Zeitraum falsch\n"
       "f.xml:4: case 7, Kz 83: Kennzahl_Pflicht_fehlt 90: Pflichtkennzahl nicht vorhanden\n"},
      {"a passed case is quiet by default", "f.xml", 0, leer, schlicht, ""},
      {"--show-passed", "f.xml", 0, leer, bestandene, "f.xml:4: case 7: passed\n"},
      {"not passed without findings is always shown", "f.xml", 3, leer, schlicht,
       "f.xml:4: case 7: not passed (result 3)\n"},
      {"control characters of the name escaped", "e\x1b[31mx.xml", 0, leer, bestandene,
       "e\\x1B[31mx.xml:4: case 7: passed\n"},
      {"colour for location, key and result", "f.xml", 1, weitere, farbig,
       "\x1b[1mf.xml:4:\x1b[0m case 7, whole return: \x1b[1;31mAnmStZeitraum_UStVA_falsch "
       "10\x1b[0m: Zeitraum falsch\n"
       "\x1b[1mf.xml:4:\x1b[0m case 7, Kz 83: \x1b[1;31mKennzahl_Pflicht_fehlt 90\x1b[0m: "
       "Pflichtkennzahl nicht vorhanden\n"},
      {"fields", "f.xml", 0, leer, felder,
       "f.xml:4: case 7: passed\n"
       "f.xml:4: case 7: fields:\n"
       "    35 = \"-1000\"\n"
       "    BERATER_ORT[index -1, nr1 2, nr2 1] = \"K\xC3\xB6ln\\x1A\"\n"},
  };
  // The row's name is streamed into the failure message, since all rows share this one assertion.
  for (const auto& f : kFaelle) {
    EXPECT_EQ(f.erwartet,
              formatiereFallText(f.datei, eintrag(7), f.ergebnis, f.befunde, f.art, nullptr))
        << f.name;
  }
}

TEST_F(FallAusgabeTest, TextTakesTheLabelFromTheFormLayout) {
  tavo::druck::Element wurzel;
  std::string fehler;
  // A minimal layout with a section heading, a row text and the Kennzahl below them. The label of
  // 35 joins the two texts with a colon and drops the bracketed "(Lieferungen)" of the heading,
  // giving "Steuerpflichtige Umsätze: zu anderen Steuersätzen". ASSERT stops the test here, as
  // nothing after it makes sense without a parsed layout.
  ASSERT_TRUE(tavo::druck::leseVorlage(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"
      "<tavoprint><fixierungen><seite nr=\"1\"><bereich name=\"b\">"
      "<text formatvorlage=\"unterabschnitt\">Steuerpflichtige Ums\xE4tze (Lieferungen)</text>"
      "<text zeile=\"29\" formatvorlage=\"zeilentext\">zu anderen Steuers\xE4tzen</text>"
      "<kennzahl nummer=\"35\"/></bereich></seite></fixierungen></tavoprint>",
      "t.xml", &wurzel, &fehler))
      << fehler;
  FormularAufbau aufbau;
  ASSERT_TRUE(FormularAufbau::baue(wurzel, &aufbau, &fehler)) << fehler;
  const std::string text = formatiereFallText("f.xml", eintrag(2), 1, befunde_, TextArt(), &aufbau);
  EXPECT_EQ(0u, text.find("f.xml:5: case 2, Kz 35 \"Steuerpflichtige Ums\xC3\xA4tze: zu anderen "
                          "Steuers\xC3\xA4tzen\" = \"-1000\": Kennzahl_UStVA_Negativ 201: "))
      << text;
  const std::string json = formatiereFallJson("f.xml", eintrag(2), 1, befunde_, false, &aufbau);
  EXPECT_NE(
      std::string::npos,
      json.find("\"label\":\"Steuerpflichtige Ums\xC3\xA4tze: zu anderen Steuers\xC3\xA4tzen\""))
      << json;
}

TEST_F(FallAusgabeTest, InputErrorsNameFileLineCaseAndCode) {
  EXPECT_EQ(
      "{\"file\":\"f.xml\",\"case\":4,\"line\":12,\"code\":\"attribute\","
      "\"error\":\"line 12: zeitraum \\\"2011\\\" is not six digits\"}\n",
      formatiereFehlerJson("f.xml", 4, 12, "zeitraum \"2011\" is not six digits"));
  EXPECT_EQ("{\"file\":\"f.xml\",\"line\":0,\"code\":\"io\",\"error\":\"cannot open the file\"}\n",
            formatiereFehlerJson("f.xml", 0, 0, "cannot open the file"));
  EXPECT_EQ("f.xml:12: case 4: bad", formatiereFehlerMeldung("f.xml", 4, 12, "bad"));
  // With case and line both 0 the location shrinks to the file name. Control characters are
  // escaped in the name and in the message alike.
  EXPECT_EQ("e\\x1Bx.xml: bad \\x07", formatiereFehlerMeldung("e\x1bx.xml", 0, 0, "bad \x07"));

  // The reader's messages as they stand, by code.
  const struct {
    // The code depends on the message's wording alone, so rewording a reader message can change
    // what scripts see. Several rows are close neighbours: "the root element is ..." is structure,
    // but "the file holds no root element" is xml-syntax, and "not supported" occurs under
    // encoding as well as unsupported-kind-year.
    const char* text;
    const char* code;
  } kFaelle[] = {
      {"cannot open the file: No such file or directory", "io"},
      {"cannot read the file: Input/output error", "io"},
      {"the folder holds no *.xml file", "io"},
      {"the field \"83\" (index 0, nr1 1, nr2 1) appears twice", "duplicate-field"},
      {"the encoding \"EBCDIC\" is not supported (UTF-8, ISO-8859-15 and ISO-8859-1 are)",
       "encoding"},
      {"the file is not in an ASCII-compatible encoding (UTF-16 and UTF-32 are not supported)",
       "encoding"},
      {"a document type or markup declaration (\"<!\") before the root element is not allowed",
       "doctype"},
      {"the case has more than 10000 fields", "limit"},
      {"unknown attribute \"finanzmat\" (did you mean \"finanzamt\"?) on Steuerfall", "attribute"},
      {"the attribute zeitraum is missing", "attribute"},
      {"finanzamt \"x\" is not one to thirteen digits", "attribute"},
      {"Unterfallart 59 and year 2011 are not supported for validation; supported are "
       "Unterfallarten 57 and 58, years 2008 to 2013",
       "unsupported-kind-year"},
      {"unknown element \"Fled\" in Steuerfall (did you mean \"Feld\"?)", "structure"},
      {"an entity reference inside a Feld", "structure"},
      {"the root element is \"html\"; expected Steuerfaelle or Steuerfall", "structure"},
      {"the data part is encrypted or compressed: tavo reads the plain Anmeldungssteuern data "
       "only",
       "encrypted"},
      {"Jahr and Zeitraum give 201113: 13 is no period code: months are 01 to 12, quarters 41 "
       "to 44",
       "attribute"},
      {"zeitraum 201113: 13 is no period code: months are 01 to 12, quarters 41 to 44",
       "attribute"},
      {"art \"LStA\" on Anmeldungssteuern: only VAT advance returns (art UStVA) are read",
       "attribute"},
      {"Steuernummer \"1\" is not of the 13-digit form (four digits of the tax office, 0, eight "
       "digits)",
       "attribute"},
      {"the Umsatzsteuervoranmeldung has no Jahr", "structure"},
      {"the Steuerfall holds no return (Umsatzsteuervoranmeldung, Dauerfristverlaengerung or "
       "Umsatzsteuersondervorauszahlung)",
       "structure"},
      {"unknown element \"Kz8l\" in the return (did you mean \"Kz80\"?)", "structure"},
      {"\"Kz81\" appears twice", "duplicate-field"},
      {"the file is neither a case file (its root element would be Steuerfaelle or Steuerfall) "
       "nor a transfer file (it holds no Anmeldungssteuern element); its root element is \"x\"",
       "structure"},
      {"the file holds no root element", "xml-syntax"},
      {"the file is empty", "xml-syntax"},
      {"the file is not XML (it does not begin with \"<\")", "xml-syntax"},
      {"the file ends before the root element is closed", "xml-syntax"},
      {"not well-formed XML: attributes construct error", "xml-syntax"},
      {"Opening and ending tag mismatch: Feld line 3 and Steuerfall", "xml-syntax"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
  for (const auto& f : kFaelle) EXPECT_STREQ(f.code, getFehlerCode(f.text)) << f.text;
}

TEST_F(FallAusgabeTest, BilanzCountsCasesFindingsAndErrors) {
  Bilanz b;
  b.geprueft = 3;
  b.bestanden = 3;
  b.dateien = 1;
  // Statistics are requested, yet no heading appears because there are no findings. The input
  // error part is left out at zero, and one file is written in the singular.
  EXPECT_EQ("3 cases validated in 1 file: 3 passed, 0 with findings\n", formatiereBilanz(b, true));
  b.bestanden = 2;
  b.mitBefunden = 1;
  // Adds to the totals already in b: two findings here and one below give the "3 findings"
  // expected later, although the test never sets b.befunde itself.
  zaehleBefunde(befunde_, nullptr, &b);
  PruefErgebnis noch;
  // Same key as a fixture finding but another field and number text; both must be counted under
  // the one key.
  noch.addFehler(MeldungsSchluessel("ZeichenNichtImZeichensatz"), FehlerNummer(0, "x"), 0, "9", 1,
                 1, "x");
  zaehleBefunde(noch, nullptr, &b);
  b.eingabeFehler = 1;
  b.dateien = 2;
  EXPECT_EQ("3 cases validated in 2 files: 2 passed, 1 with findings (3 findings), 1 input error\n",
            formatiereBilanz(b, false));
  // The key counted twice comes first although Kennzahl_UStVA_Negativ sorts before it in the map,
  // so this order can only come from sorting by count.
  EXPECT_EQ(
      "3 cases validated in 2 files: 2 passed, 1 with findings (3 findings), 1 input error\n"
      "Findings by message key:\n"
      "      2  ZeichenNichtImZeichensatz\n"
      "      1  Kennzahl_UStVA_Negativ\n",
      formatiereBilanz(b, true));
}

}  // namespace
}  // namespace cli
}  // namespace tavo
