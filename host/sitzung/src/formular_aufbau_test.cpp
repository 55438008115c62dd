/*
 * Tests how a print template becomes sections, rows and entries, and which label each name gets
 * from them. Two tests read real templates from the TAVO_VORLAGEN directory, one checking exact
 * labels and one checking rules that hold for each listed template. The third builds a small
 * template in memory, where the place of each running element can be worked out by hand. All of
 * them go through baueAus, which parses the XML and then calls FormularAufbau::baue.
 */
#include "tavo/sitzung/formular_aufbau.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tavo {
namespace sitzung {
namespace {

// A file that cannot be opened yields an empty string, with no failure reported here.
std::string liesDatei(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

FormularAufbau baueAus(const std::string& xml) {
  tavo::druck::Element wurzel;
  std::string fehler;
  FormularAufbau aufbau;
  // EXPECT, because the ASSERT macros need a function returning void; after a failure the caller
  // still gets a layout and its own checks run on.
  EXPECT_TRUE(tavo::druck::leseVorlage(xml, "probe.xml", &wurzel, &fehler)) << fehler;
  EXPECT_TRUE(FormularAufbau::baue(wurzel, &aufbau, &fehler)) << fehler;
  return aufbau;
}

FormularAufbau baueVorlage(const char* datei) {
  return baueAus(liesDatei(std::string(TAVO_VORLAGEN) + "/" + datei));
}

TEST(FormularAufbauTest, LabelsKennzahlenAndFieldsOf2011) {
  const FormularAufbau a = baueVorlage("2011_58.xml");
  const struct {
    const char* feld;
    // Expected labels are compared byte by byte, with umlauts as single bytes such as \xE4. A
    // literal is split after \xDC because the "be" that follows would otherwise be read as more
    // hex digits.
    const char* bezeichnung;
  } kFaelle[] = {
      // A row in lower case continues its heading, without the heading's remark.
      {"35", "Steuerpflichtige Ums\xE4tze: zu anderen Steuers\xE4tzen"},
      {"36", "Steuerpflichtige Ums\xE4tze: zu anderen Steuers\xE4tzen"},
      {"89", "Steuerpflichtige innergemeinschaftliche Erwerbe: zum Steuersatz von 19 %"},
      {"44",
       "Steuerfreie Ums\xE4tze mit Vorsteuerabzug: neuer Fahrzeuge an Abnehmer ohne "
       "USt-IdNr."},
      // A row that says enough stands alone, without its remarks; a remark
      // below it is not a row.
      {"10", "Berichtigte Anmeldung"},
      {"29",
       "Verrechnung des Erstattungsbetrags erw\xFCnscht / Erstattungsbetrag ist "
       "abgetreten"},
      {"41", "Innergemeinschaftliche Lieferungen an Abnehmer mit USt-IdNr."},
      {"83",
       "Verbleibende Umsatzsteuer-Vorauszahlung bzw. Verbleibender \xDC"
       "berschuss"},
      {"09", "Angaben zu Kennzahl 9"},
      {"9", "Angaben zu Kennzahl 9"},
      // Fields of the running part: the row with fewest names, colon dropped.
      {"UNTERNEHMER_ORT", "Ort"},
      {"SATZ_4_STEUERNUMMER", "Steuernummer"},
      {"SATZ_4_AZ_ZEITRAUM", "Anmeldungszeitraum"},
      // Not on the form: the name itself.
      {"UNBEKANNT", "UNBEKANNT"},
      {"999", "999"},
  };
  for (const auto& f : kFaelle) {
    EXPECT_EQ(f.bezeichnung, a.getBezeichnung(f.feld)) << f.feld;
  }
  // Kennzahl 35 sits in the row numbered 29: the row number and the Kennzahl are separate things,
  // and the lookup goes by the Kennzahl.
  const FormularZeile* zeile = a.findeZeile("35");
  // ASSERT stops the test here, since the next lines dereference the pointer.
  ASSERT_NE(nullptr, zeile);
  EXPECT_EQ("29", zeile->nummer);
  ASSERT_EQ(2u, zeile->eintraege.size());
  EXPECT_EQ("35", zeile->eintraege[0].name);
  EXPECT_EQ("36", zeile->eintraege[1].name);
  EXPECT_EQ(FormularEintrag::Art::kKennzahl, zeile->eintraege[1].art);
  // Each entry keeps the zeile value of its element, which must rise from the first entry to the
  // second.
  EXPECT_GT(zeile->eintraege[1].zeile, zeile->eintraege[0].zeile);
  EXPECT_EQ(1, a.findeAbschnitt("35")->seite);
  EXPECT_EQ(2, a.findeAbschnitt("83")->seite);
  EXPECT_EQ(nullptr, a.findeZeile("UNBEKANNT"));
}

TEST(FormularAufbauTest, EveryTemplateHasEveryKennzahlInARowInLayoutOrder) {
  for (const char* datei :
       {"2008_57.xml", "2008_58.xml", "2009_57.xml", "2009_58.xml", "2010_57.xml", "2010_58.xml",
        "2011HJ1_58.xml", "2011_57.xml", "2011_58.xml", "2012_57.xml", "2012_58.xml", "2013_57.xml",
        "2013_58.xml", "2014_57.xml", "2014_58.xml"}) {
    SCOPED_TRACE(datei);
    const FormularAufbau a = baueVorlage(datei);
    const std::string xml = liesDatei(std::string(TAVO_VORLAGEN) + "/" + datei);
    std::size_t kennzahlen = 0;
    int seite = 0;
    for (const FormularAbschnitt& ab : a.getAbschnitte()) {
      EXPECT_FALSE(ab.ueberschrift.empty() && ab.zeilen.empty());
      // Page 0 marks sections opened for running elements that matched no label and no box; they
      // take no part in the page order.
      if (ab.seite > 0) {
        EXPECT_GE(ab.seite, seite);  // pages in order, the running part after them
        seite = ab.seite;
      }
      for (const FormularZeile& z : ab.zeilen) {
        EXPECT_FALSE(z.text.empty() && z.eintraege.empty());
        for (const FormularEintrag& e : z.eintraege) {
          // Computed amounts are no case fields: nothing looks them up.
          if (e.art != FormularEintrag::Art::kBerechnet) {
            // Kennzahlen and fields alike must be found again by the name under which they are
            // listed.
            EXPECT_NE(nullptr, a.findeZeile(e.name)) << e.name;
          }
          // Entries from the running part carry their own element name, such as "betrag", so this
          // counts just the labels of the fixed part.
          if (e.element == "kennzahl") ++kennzahlen;
        }
      }
    }
    // Each <kennzahl nummer=...> of the fixed part sits in a row.
    std::size_t imDokument = 0;
    // Counts in the raw text, independently of the parser. The blank at the end of the pattern
    // keeps it to opening tags with attributes.
    for (std::size_t p = xml.find("<kennzahl "); p != std::string::npos;
         p = xml.find("<kennzahl ", p + 1)) {
      ++imDokument;
    }
    EXPECT_EQ(imDokument, kennzahlen);
    // Without a lower bound, a template with no Kennzahl at all would pass the comparison above as
    // 0 == 0.
    EXPECT_GT(kennzahlen, 5u);
  }
}

TEST(FormularAufbauTest, PlacesRunningElementsByKennzahlBoxAndMarking) {
  const FormularAufbau a = baueAus(
      "<tavoprint><fixierungen><seite nr=\"1\">"
      "<bereich name=\"b\" titel=\"Zeitraum\">"
      "<text formatvorlage=\"unterabschnitt\">Zeitraum</text>"  // repeats the title
      "<kaestchen name=\"k1\" x=\"1\" y=\"1\" breite=\"3\" hoehe=\"3\"/>"
      "</bereich>"
      "<bereich name=\"c\">"
      "<text formatvorlage=\"abschnitt\">Steuer (Hinweis)</text>"
      "<text zeile=\"5\" formatvorlage=\"zeilentext\">zum Satz von 19 %</text>"
      "<text formatvorlage=\"zeilentext\">eine Anmerkung</text>"
      "<kennzahl nummer=\"081\"/>"
      "<rahmen x=\"100\" y=\"50\" breite=\"30\" hoehe=\"4\"/>"
      "<text formatvorlage=\"kopfzeile\">Name</text>"
      "<rahmen x=\"10\" y=\"60\" breite=\"80\" hoehe=\"20\"/>"
      "</bereich></seite></fixierungen>"
      "<laufdaten><bereich name=\"x\" seite=\"1\">"
      "<betrag kennzahl=\"81\" x=\"101\" y=\"50.5\"/>"
      "<feld name=\"n\" x=\"12\" y=\"62\"><teil quelle=\"NACHNAME\"/><teil quelle=\"VORNAME\"/>"
      "</feld>"
      "<feld quelle=\"STEUER_BETRAG\" x=\"101\" y=\"50.5\"/>"
      "<markierung quelle=\"ZEITRAUM\"><auswahl wert=\"01\" kaestchen=\"k1\"/></markierung>"
      "<feld quelle=\"IRGENDWO\" x=\"300\" y=\"300\"/>"
      "</bereich></laufdaten></tavoprint>");
  const auto& abschnitte = a.getAbschnitte();
  // Area "c" has no title, so its first section stays empty once the "Steuer" heading opens
  // another, and ordne drops it. "Zeitraum", "Steuer (Hinweis)" and the section for IRGENDWO
  // remain.
  ASSERT_EQ(3u, abschnitte.size());
  EXPECT_EQ("Zeitraum", abschnitte[0].ueberschrift);
  EXPECT_EQ("Steuer (Hinweis)", abschnitte[1].ueberschrift);
  // "eine Anmerkung" is dropped because row 5 holds no entry yet at that point. "Name" also lacks
  // a number but comes after Kennzahl 81 was entered, so it starts a second row.
  ASSERT_EQ(2u, abschnitte[1].zeilen.size());
  EXPECT_EQ("5", abschnitte[1].zeilen[0].nummer);
  ASSERT_EQ(2u, abschnitte[1].zeilen[0].eintraege.size());  // Kz 81 once, then the field
  EXPECT_EQ("81", abschnitte[1].zeilen[0].eintraege[0].name);
  // findeKasten adds 0.5 to the position: (101, 50.5) becomes (101.5, 51), inside the box from
  // (100, 50) to (130, 54), which belongs to row 5.
  EXPECT_EQ("STEUER_BETRAG", abschnitte[1].zeilen[0].eintraege[1].name);
  // The row starts in lower case, so the heading goes in front, without its "(Hinweis)".
  EXPECT_EQ("Steuer: zum Satz von 19 %", a.getBezeichnung("81"));
  EXPECT_EQ("Steuer: zum Satz von 19 %", a.getBezeichnung("STEUER_BETRAG"));
  EXPECT_EQ("zum Satz von 19 %", abschnitte[1].zeilen[0].text);  // the layout keeps it all
  // The parts of one running element share its place: (12.5, 62.5) lies in the box below "Name".
  EXPECT_EQ("Name", a.getBezeichnung("VORNAME"));
  EXPECT_EQ("Zeitraum", a.getBezeichnung("ZEITRAUM"));  // a box without row: the heading
  EXPECT_EQ(0, abschnitte[2].seite);                    // drawn outside every box
  EXPECT_EQ("IRGENDWO", abschnitte[2].zeilen[0].eintraege[0].name);
  // Neither the row nor its section has any text, so the label falls back to the field name.
  EXPECT_EQ("IRGENDWO", a.getBezeichnung("IRGENDWO"));

  tavo::druck::Element andere;
  andere.name = "html";
  FormularAufbau b;
  std::string fehler;
  // The root's name is checked before any child is read, so an element with nothing but a wrong
  // name is enough here.
  EXPECT_FALSE(FormularAufbau::baue(andere, &b, &fehler));
  EXPECT_NE(std::string::npos, fehler.find("not <tavoprint>")) << fehler;
}

}  // namespace
}  // namespace sitzung
}  // namespace tavo
