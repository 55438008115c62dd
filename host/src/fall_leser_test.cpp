/*
 * Checks how the reader turns XML holding Steuerfall elements into a sequence of FallEintrag
 * entries, and what it reports when the XML is at fault. A test builds a document as a string, or
 * writes it to the temp directory, drains a FallLeser through lies and compares kind, number,
 * lines, message and case. Faults come in three tiers: one inside a case costs that case, some
 * outside the cases give an entry of their own and reading goes on, and others end the file. The
 * later tests also vary how the text is cut into pieces and compare what beschreibe makes of the
 * entries. Many expectations are line numbers, so the newlines in the test strings matter.
 */
#include "tavo/fall_leser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fall_leser_testhilfe.h"

namespace tavo {
namespace host {
namespace {

using Art = FallEintrag::Art;

// The helpers are static and keep no state in the fixture; what the tests share is the one-time
// setup and the files in the temp directory.
class FallLeserTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite, so the setup is done before a
  // reader is created.
  static void SetUpTestSuite() { FallLeser::initialisiere(); }

  // Takes ownership of the reader and calls naechster until it returns false. File errors arrive
  // as entries too, so a document that cannot be read gives a list with one entry, not an empty
  // one.
  static std::vector<FallEintrag> lies(std::unique_ptr<FallLeser> leser) {
    std::vector<FallEintrag> eintraege;
    // One entry object serves all calls. After the move its contents are unspecified, so naechster
    // has to set the fields afresh and must not build on what the last call left.
    FallEintrag e;
    while (leser->naechster(&e)) eintraege.push_back(std::move(e));
    return eintraege;
  }
  static std::vector<FallEintrag> lies(const std::string& text) {
    return lies(FallLeser::ausText(text));
  }
  static std::vector<FallEintrag> liesDatei(const std::string& pfad) {
    // The constructor takes the path; a file that cannot be opened shows up as the first entry,
    // which the test for unreadable files relies on.
    return lies(std::unique_ptr<FallLeser>(new FallLeser(pfad)));
  }

  // Returns the full path. Writing the same name again replaces the old content, which the DOCTYPE
  // test uses to run several prologs through one file.
  static std::string schreibeDatei(const std::string& name, const std::string& inhalt) {
    const std::string pfad = ::testing::TempDir() + "fall_leser_" + name;
    // The temporary stream is destroyed at the end of this statement, so the content is flushed
    // and the file closed before the path is returned. Binary mode keeps the bytes and newlines as
    // given.
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
  }

  // Looks the field up with nr1 and nr2 both 1. A missing field gives "<absent>", which keeps it
  // apart from a field that is present but empty. The entry must hold a case: a rejected one has a
  // null fall, so assert that first.
  static std::string wert(const FallEintrag& e, const std::string& name) {
    bool gefunden = false;
    const std::string& w = e.fall->getFeldWert(gefunden, name, 1, 1);
    return gefunden ? w : "<absent>";
  }

  static constexpr const char* kGut =
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">"
      "<Feld name=\"35\">1000</Feld></Steuerfall>\n";
};

// Five cases; `kaputt` replaces the value of the field of case `nummer`.
std::string fuenfFaelle(int nummer, const std::string& kaputt) {
  std::string text = "<?xml version=\"1.0\"?>\n<Steuerfaelle>\n";
  for (int i = 1; i <= 5; ++i) {
    text +=
        "  <Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
        "    <Feld name=\"35\">" +
        (i == nummer ? kaputt : std::to_string(i)) + "</Feld>\n  </Steuerfall>\n";
  }
  return text + "</Steuerfaelle>\n";
}

// The faults a case can hold, each costing only its case.
const struct {
  const char* name;
  // Inserted without escaping between <Feld name="35"> and </Feld>, so the surrounding tags
  // complete the fault. With 1<Feld name="x">2 the closing tag ends the inner field and leaves the
  // outer one open when </Steuerfall> comes.
  const char* wert;
  // A part of the expected message, not the whole of it.
  const char* meldung;
} kKaputt[] = {
    {"broken bytes", "M\xFCller", "the byte 0xFC on line"},
    {"bare ampersand", "A & B", "a bare \"&\" on line"},
    {"unclosed tag", "1<Feld name=\"x\">2", "is not closed before the end tag"},
    {"stray end tag", "1</Feld></Feld><Feld name=\"y\">2", "closes no open element"},
};

TEST_F(FallLeserTest, ReadsCasesWithTheirAttributesAndFieldsInDocumentOrder) {
  const auto e = lies(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Steuerfaelle>\n"
      "  <Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" "
      "version=\"201101\">\n"
      "    <Feld name=\"09\">12345</Feld>\n"
      "    <Feld name=\"35\" index=\"-1\" nr1=\"2\" nr2=\"3\">  1 000 </Feld>\n"
      "    <Feld name=\"leer\"/>\n"
      "    <Feld name=\"mix\">a<![CDATA[<&>]]>&amp;&#x20AC;<!-- c -->b</Feld>\n"
      "  </Steuerfall>\n"
      "  <Steuerfall unterfallart=\"57\" zeitraum=\"201100\"\n"
      "      finanzamt=\"9198012345678\" svz=\"true\"/>\n"
      "</Steuerfaelle>\n");
  // An ASSERT, not an EXPECT: with fewer entries the indexing below would run past the end of the
  // vector.
  ASSERT_EQ(2u, e.size());
  ASSERT_EQ(Art::kFall, e[0].art);
  ASSERT_NE(nullptr, e[0].fall);
  EXPECT_EQ(1, e[0].nummer);
  EXPECT_EQ(3, e[0].zeile);
  const auto& fall = *e[0].fall;
  EXPECT_EQ(58, fall.getUnterfallart().getCode());
  EXPECT_EQ("201103", fall.getVeranlagungszeitraum().getWert());
  EXPECT_EQ(2011, fall.getVeranlagungszeitraum().getJahr());
  EXPECT_EQ(2801, fall.getFinanzamtsnummer());
  EXPECT_EQ("201101", fall.getVersion());
  EXPECT_FALSE(fall.istSVZAnmeldung());
  ASSERT_EQ(4u, fall.getFeldAnzahl());
  EXPECT_EQ("09", fall.getFeldSchluessel(0).getName());
  EXPECT_EQ("12345", fall.getFeldWertAn(0));
  EXPECT_EQ(-1, fall.getFeldSchluessel(1).getIndex());  // kept as given
  EXPECT_EQ(2, fall.getFeldSchluessel(1).getNr1());
  EXPECT_EQ(3, fall.getFeldSchluessel(1).getNr2());
  EXPECT_EQ("  1 000 ", fall.getFeldWertAn(1));  // not trimmed
  // A field that gives no index, nr1 or nr2 gets index 0 and nr1 1; these defaults also decide
  // which fields count as duplicates.
  EXPECT_EQ(0, fall.getFeldSchluessel(2).getIndex());
  EXPECT_EQ(1, fall.getFeldSchluessel(2).getNr1());
  EXPECT_EQ("", fall.getFeldWertAn(2));
  // CDATA, the entity, the character reference and the text after the comment join into one value,
  // and the comment drops out. The euro sign, U+20AC, is the byte 0xA4 in ISO 8859-15. The literal
  // is split because "\xA4b" would be read as one longer hex escape.
  EXPECT_EQ(
      "a<&>&\xA4"
      "b",
      fall.getFeldWertAn(3));
  // One line per field, in the same order as the fields of the case.
  EXPECT_EQ((std::vector<long>{4, 5, 6, 7}), e[0].feldZeilen);
  EXPECT_EQ(5, e[0].zeileVonFeld(0, "35", 2, 3));  // index -1 found as 0
  EXPECT_EQ(3, e[0].zeileVonFeld(0, "83", 1, 1));  // not in the file: the case's line

  ASSERT_NE(nullptr, e[1].fall);
  EXPECT_EQ(2, e[1].nummer);
  EXPECT_EQ(9, e[1].zeile);
  EXPECT_EQ(57, e[1].fall->getUnterfallart().getCode());
  // Thirteen digits do not fit into 32 bits, so the number has to be carried in a wider type all
  // the way from the attribute.
  EXPECT_EQ(9198012345678L, e[1].fall->getFinanzamtsnummer());
  EXPECT_EQ("", e[1].fall->getVersion());
  EXPECT_TRUE(e[1].fall->istSVZAnmeldung());
  // An empty-element Steuerfall is a valid case without fields, not an error.
  EXPECT_EQ(0u, e[1].fall->getFeldAnzahl());
}

TEST_F(FallLeserTest, ASingleCaseMayBeTheRoot) {
  // There is no Steuerfaelle around the case here, so the reader has to accept either element as
  // the root.
  const auto e = lies(std::string("<?xml version=\"1.0\"?>") + kGut);
  ASSERT_EQ(1u, e.size());
  ASSERT_NE(nullptr, e[0].fall);
  EXPECT_EQ("1000", wert(e[0], "35"));
}

TEST_F(FallLeserTest, HandsTextsOverAsLatin9WhateverTheFileEncoding) {
  // 0x1A takes the place of a character that ISO 8859-15 lacks. The same byte can thus end
  // differently: 0xBD is a letter in ISO-8859-15 and stays, but in ISO-8859-1 it is the fraction
  // one half, which has no place. The lower-case row shows that the case of the encoding name does
  // not matter.
  const struct {
    const char* kodierung;
    const char* roh;     // the bytes in the file
    const char* latin9;  // what the case holds
  } kFaelle[] = {
      {"UTF-8", "\xE2\x82\xAC \xC3\xA4", "\xA4 \xE4"},
      {"UTF-8", "\xC2\xA4|\xE2\x9C\x93", "\x1A|\x1A"},  // not in ISO 8859-15
      {"ISO-8859-15", "\xA4 \xE4", "\xA4 \xE4"},
      {"iso-8859-15", "\xBD", "\xBD"},
      {"ISO-8859-1", "\xA4 \xE4", "\x1A \xE4"},  // currency sign has no place
      {"ISO-8859-1", "\xBD", "\x1A"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.kodierung) + " " + f.roh);
    // The same bytes go into an attribute of the case, a field name and a field value, as all
    // three texts have to be converted alike.
    const auto e =
        lies(std::string("<?xml version=\"1.0\" encoding=\"") + f.kodierung +
             "\"?>\n<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" "
             "finanzamt=\"2801\" version=\"" +
             f.roh + "\"><Feld name=\"" + f.roh + "\">" + f.roh + "</Feld></Steuerfall>");
    ASSERT_EQ(1u, e.size());
    ASSERT_NE(nullptr, e[0].fall) << e[0].fehler;
    EXPECT_EQ(f.latin9, e[0].fall->getVersion());
    EXPECT_EQ(f.latin9, e[0].fall->getFeldSchluessel(0).getName());
    EXPECT_EQ(f.latin9, e[0].fall->getFeldWertAn(0));
  }
}

TEST_F(FallLeserTest, RejectsAMalformedCaseAndReadsTheOthers) {
  // Rows sit close to the limits where there are any: 201140 and 201145 lie just outside the
  // quarters 41 to 44, 201113 just after the months, and a finanzamt of fourteen digits is one too
  // long. A field without an index and one with index -1 count as the same field, so that pair is
  // a duplicate, reported on the line of the second.
  const struct {
    const char* fall;
    const char* meldung;  // part of the message
    int zeile;            // line of the error within the document
  } kFaelle[] = {
      {"<Steuerfall zeitraum=\"201103\" finanzamt=\"2801\"/>", "unterfallart is missing", 3},
      {"<Steuerfall unterfallart=\"5x\" zeitraum=\"201103\" finanzamt=\"2801\"/>", "\"5x\"", 3},
      {"<Steuerfall unterfallart=\"58\" finanzamt=\"2801\"/>", "zeitraum is missing", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"20113\" finanzamt=\"2801\"/>", "six digits", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"2011-3\" finanzamt=\"2801\"/>", "six digits", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\" 201103\" finanzamt=\"2801\"/>", "blanks", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201113\" finanzamt=\"2801\"/>",
       "zeitraum 201113: 13 is no period code: months are 01 to 12, quarters 41 to 44", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201145\" finanzamt=\"2801\"/>",
       "45 is no period code", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201140\" finanzamt=\"2801\"/>",
       "40 is no period code", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\"/>", "finanzamt is missing", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"12345678901234\"/>",
       "thirteen", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"28a1\"/>", "thirteen", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" svz=\"ja\"/>",
       "neither true nor false", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" zeitram=\"1\"/>",
       "unknown attribute \"zeitram\"", 3},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Fled name=\"35\">1</Fled></Steuerfall>",
       "unknown element \"Fled\" in Steuerfall (did you mean \"Feld\"?)", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld>1</Feld></Steuerfall>",
       "without the attribute name", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"\">1</Feld></Steuerfall>",
       "empty name", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\" index=\"-2\">1</Feld></Steuerfall>",
       "index \"-2\"", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\" nr1=\"x\">1</Feld></Steuerfall>",
       "nr1 \"x\"", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\" wert=\"1\"/></Steuerfall>",
       "unknown attribute \"wert\" on Feld", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\">1</Feld>\n<Feld name=\"35\" index=\"-1\">2</Feld></Steuerfall>",
       "appears twice", 5},
      // The message names the field as the file writes it.
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\">1</Feld>\n<Feld name=\"\xC3\xA4\">1</Feld>\n"
       "<Feld name=\"\xC3\xA4\">2</Feld></Steuerfall>",
       "the field \"\xC3\xA4\" (index 0, nr1 1, nr2 1) appears twice", 6},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"\xC3\xA4\">1</Feld>\n<Feld name=\"35\">1</Feld>\n"
       "<Feld name=\"35\">2</Feld></Steuerfall>",
       "the field \"35\" (index 0, nr1 1, nr2 1) appears twice", 6},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "35=1000</Steuerfall>",
       "text outside a Feld", 4},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">\n"
       "<Feld name=\"35\">1<b>0</b></Feld></Steuerfall>",
       "inside a Feld", 4},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.fall);
    const auto e =
        lies(std::string("<Steuerfaelle>\n") + kGut + f.fall + "\n" + kGut + "</Steuerfaelle>");
    ASSERT_EQ(3u, e.size());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Art::kFall, e[i].art);
      // A rejected case keeps its number, so the good case after it is number 3 and not 2.
      EXPECT_EQ(i + 1, e[i].nummer);
    }
    EXPECT_NE(nullptr, e[0].fall);
    EXPECT_EQ(nullptr, e[1].fall);
    EXPECT_NE(std::string::npos, e[1].fehler.find(f.meldung)) << e[1].fehler;
    // zeile is where the case starts; fehlerZeile, checked next, is where the fault lies and may
    // be further down.
    EXPECT_EQ(3, e[1].zeile);
    EXPECT_EQ(f.zeile, e[1].fehlerZeile);
    ASSERT_NE(nullptr, e[2].fall);
    EXPECT_EQ("1000", wert(e[2], "35"));
  }
}

TEST_F(FallLeserTest, ReportsErrorsOutsideCasesAndReadsOn) {
  // Expected are an error for the attribute, case 1, an error for the stray text, and case 2.
  auto e = lies(std::string("<Steuerfaelle lang=\"de\">\n") + kGut + "\nverirrt\n" + kGut +
                "</Steuerfaelle>");
  ASSERT_EQ(4u, e.size());
  EXPECT_EQ(Art::kFehler, e[0].art);
  EXPECT_NE(std::string::npos, e[0].fehler.find("\"lang\" on Steuerfaelle"));
  // An error entry uses up no case number: the first case is 1 although an entry came before it.
  EXPECT_EQ(1, e[1].nummer);
  EXPECT_EQ(Art::kFehler, e[2].art);
  EXPECT_NE(std::string::npos, e[2].fehler.find("text outside a Steuerfall"));
  ASSERT_EQ(Art::kFall, e[3].art);
  EXPECT_EQ(2, e[3].nummer);
  EXPECT_NE(nullptr, e[3].fall);

  // An unknown element between cases ends the file, however deep it goes:
  // what it holds is not kept.
  e = lies(std::string("<Steuerfaelle>\n") + kGut + "<Steuerfal/>\n" + kGut + kGut +
           "</Steuerfaelle>");
  ASSERT_EQ(2u, e.size()) << beschreibe(e);
  EXPECT_EQ(Art::kDateiFehler, e[1].art);
  EXPECT_EQ("unknown element \"Steuerfal\" in Steuerfaelle (did you mean \"Steuerfall\"?)",
            e[1].fehler);
  EXPECT_EQ(3, e[1].fehlerZeile);
  // The two cases after the unknown element are not delivered but still counted, so that a caller
  // can tell how much was left out.
  EXPECT_EQ(2, e[1].nichtGelesen);
  // A million open elements that are not closed again. The result must be the single error about
  // the first one, without further entries for the nesting or for the missing end tags.
  std::string tief = std::string("<Steuerfaelle>\n") + kGut + "\n";
  for (int i = 0; i < 1000000; ++i) tief += "<a>";
  e = lies(tief);
  ASSERT_EQ(2u, e.size()) << beschreibe(e);
  EXPECT_EQ("unknown element \"a\" in Steuerfaelle", e[1].fehler);
}

TEST_F(FallLeserTest, AFaultPartWayKeepsTheCasesBeforeIt) {
  // However close the fault follows a case, that case is delivered. A fault
  // outside every case ends the file; one inside a case rejects that case.
  const std::string kopf = std::string("<Steuerfaelle>\n") + kGut + kGut;
  const struct {
    const char* rest;
    Art art;
    const char* meldung;
  } kFaelle[] = {
      {"</Steuerfaell>", Art::kDateiFehler,
       "the end tag \"</Steuerfaell>\" on line 4 closes no open element"},
      {"&", Art::kDateiFehler, "ends before the root element is closed"},
      {"<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\"><Feld name=\"1\">"
       "</Feld>",
       Art::kFall, "the file ends before the element \"Steuerfall\" opened on line 4 is closed"},
      {"\n\n<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" <", Art::kFall,
       "the file ends inside the markup that begins on line 6"},
      {"</Steuerfaelle><x/>", Art::kDateiFehler, "content after the end of the root element"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.rest);
    const auto e = lies(kopf + f.rest);
    ASSERT_EQ(3u, e.size());
    EXPECT_NE(nullptr, e[0].fall);
    EXPECT_NE(nullptr, e[1].fall);
    EXPECT_EQ(2, e[1].nummer);
    EXPECT_EQ(f.art, e[2].art);
    EXPECT_EQ(nullptr, e[2].fall);
    // A case that was begun counts as the third even though the file breaks off inside it. A file
    // error belongs to no case and has number 0.
    EXPECT_EQ(f.art == Art::kFall ? 3 : 0, e[2].nummer);
    EXPECT_NE(std::string::npos, e[2].fehler.find(f.meldung)) << e[2].fehler;
    EXPECT_GE(e[2].fehlerZeile, 4);
  }
}

TEST_F(FallLeserTest, FileLevelErrorsEndTheFile) {
  // The text is a std::string and not a const char*, because two rows contain zero bytes and need
  // an explicit length to get past them.
  const struct {
    std::string text;
    const char* meldung;
  } kFaelle[] = {
      {"", "the file is empty"},
      {"   \n", "the file is empty"},
      {"\xEF\xBB\xBF", "the file is empty"},
      {"hello\n", "the file is not XML (it does not begin with \"<\")"},
      {"{\"a\": 1}", "the file is not XML"},
      {"<?xml version=\"1.0\"?>\n<!-- nur ein Kommentar -->\n", "holds no root element"},
      {"<Steuerfaelle>\n", "ends before the root element is closed"},
      {"<Steuerfaelle/>\n<x/>", "content after the end of the root element on line 2"},
      {"<Faelle><Steuerfall/></Faelle>", "root element is \"Faelle\""},
      {"<Steuerfalle/>", "(did you mean \"Steuerfaelle\"?)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Steuerfaelle/>", "\"UTF-16\" is not supported"},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><Steuerfaelle/>", "is not supported"},
      {std::string("\xFF\xFE<\0S\0", 6), "UTF-16 byte-order mark"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF<Steuerfaelle/>", "two byte-order marks"},
      {std::string("<\0S\0", 4), "ASCII-compatible"},
      {"<?xml version=\"1.0\"?>\n<Steuerfaelle>\xE4</Steuerfaelle>",
       "the byte 0xE4 on line 2 is not valid UTF-8; the text looks like Latin-1: declare "
       "encoding=\"ISO-8859-15\""},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const auto e = lies(f.text);
    // Exactly one entry: neither a second error about the same document nor a case may come with
    // it.
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(Art::kDateiFehler, e[0].art);
    EXPECT_NE(std::string::npos, e[0].fehler.find(f.meldung)) << e[0].fehler;
  }
}

TEST_F(FallLeserTest, AFileThatCannotBeReadIsAFileError) {
  // A missing file raises nothing in the constructor; the system's message arrives as the text of
  // the first entry.
  auto e = liesDatei(::testing::TempDir() + "fall_leser_gibt_es_nicht.xml");
  ASSERT_EQ(1u, e.size());
  EXPECT_EQ(Art::kDateiFehler, e[0].art);
  EXPECT_NE(std::string::npos, e[0].fehler.find("No such file")) << e[0].fehler;

  // The path of a directory exists but gives no content to read, so this takes another route than
  // the missing file.
  e = liesDatei(::testing::TempDir());
  ASSERT_EQ(1u, e.size());
  EXPECT_NE(std::string::npos, e[0].fehler.find("cannot read")) << e[0].fehler;
}

TEST_F(FallLeserTest, RefusesADocumentTypeDeclarationBeforeParsingIt) {
  // The prologs below name this file as an external entity or document type. Its text is easy to
  // recognise, so the check on the message can show whether any of it was read in.
  const std::string geheim = schreibeDatei("geheim.txt", "GEHEIMER-INHALT");
  // The declaration has to be found wherever it may stand: at the very start, after an XML
  // declaration, comment and processing instruction, or after a byte-order mark. A lone ELEMENT
  // declaration is refused as well.
  const std::string faelle[] = {
      "<!DOCTYPE Steuerfall [<!ENTITY x SYSTEM \"file://" + geheim + "\">]>",
      "<?xml version=\"1.0\"?>\n<!-- c -->\n<?pi x?>\n<!DOCTYPE Steuerfall SYSTEM \"" + geheim +
          "\">",
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE Steuerfall [<!ENTITY x \"viel\">]>",
      "<!ELEMENT Steuerfall ANY>",
  };
  for (const std::string& prolog : faelle) {
    SCOPED_TRACE(prolog);
    // The field refers to &x;, so an expanded entity would end up in the case. The single file
    // error expected below means that no case is delivered at all.
    const std::string pfad = schreibeDatei(
        "doctype.xml", prolog +
                           "\n<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" "
                           "finanzamt=\"2801\"><Feld name=\"35\">&x;</Feld></Steuerfall>");
    const auto e = liesDatei(pfad);
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(Art::kDateiFehler, e[0].art);
    EXPECT_NE(std::string::npos, e[0].fehler.find("declaration")) << e[0].fehler;
    EXPECT_EQ(std::string::npos, e[0].fehler.find("GEHEIM"));
  }
  // A DOCTYPE inside a comment is only text.
  const auto e = lies(std::string("<!-- <!DOCTYPE x> --><!--x-->") + kGut);
  ASSERT_EQ(1u, e.size());
  EXPECT_NE(nullptr, e[0].fall) << e[0].fehler;
}

TEST_F(FallLeserTest, CountsLinesBeyondTheParsersLimit) {
  std::string text = "<Steuerfaelle>\n";
  // 70000 lines are more than a 16-bit counter can hold, which ends at 65535, so a count that
  // wraps or sticks there would show in the lines expected below.
  for (int i = 0; i < 70000; ++i) text += kGut;  // lines 2 to 70001
  text +=
      "\n\n<Steuerfall unterfallart=\"58\" zeitraum=\"201103\"\n finanzamt=\"2801\">\n"
      "<Feld name=\"a\"/>\n<Feld name=\"a\"/>\n</Steuerfall>\n" +
      std::string(kGut) + "</Steuerfaelle>\n";
  const auto e = lies(text);
  ASSERT_EQ(70002u, e.size());
  EXPECT_EQ(70001, e[69999].zeile);
  EXPECT_EQ(70004, e[70000].zeile);
  EXPECT_EQ(70007, e[70000].fehlerZeile);
  EXPECT_NE(std::string::npos, e[70000].fehler.find("appears twice"));
  EXPECT_EQ(70009, e[70001].zeile);
  EXPECT_NE(nullptr, e[70001].fall);
}

TEST_F(FallLeserTest, CapsTheSizeOfTextsAndCases) {
  const std::string kopf =
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">";
  // A text beyond the parser's tree limit of 10,000,000 bytes is read, and
  // so are blanks of that size between cases.
  auto e = lies("<Steuerfaelle>" + kopf + "<Feld name=\"a\">" + std::string(10000001, 'x') +
                "</Feld></Steuerfall>" + std::string(10000001, ' ') + kGut + "</Steuerfaelle>");
  ASSERT_EQ(2u, e.size());
  ASSERT_NE(nullptr, e[0].fall) << e[0].fehler;
  EXPECT_EQ(10000001u, e[0].fall->getFeldWertAn(0).size());
  EXPECT_NE(nullptr, e[1].fall) << e[1].fehler;

  // An attribute value beyond it rejects its case at once.
  e = lies("<Steuerfaelle>" + kopf + "<Feld name=\"" + std::string(10000001, 'n') +
           "\"/></Steuerfall>" + kGut + "</Steuerfaelle>");
  ASSERT_EQ(2u, e.size());
  EXPECT_NE(std::string::npos, e[0].fehler.find("longer than 10000000 bytes")) << e[0].fehler;
  EXPECT_NE(nullptr, e[1].fall) << e[1].fehler;

  // Too many fields or bytes reject the case only.
  std::string viele = kopf;
  // The loop includes kMaxFelder itself, which makes one field more than allowed. The names are
  // distinct, so the rejection cannot come from a duplicate.
  for (int i = 0; i <= FallLeser::kMaxFelder; ++i)
    viele += "<Feld name=\"" + std::to_string(i) + "\"/>";
  // Each value stays below 10,000,000 bytes, but together they reach 18,000,000. The limit tested
  // is thus the sum over the case, not the length of one text.
  const std::string gross = std::string("<Feld name=\"a\">") + std::string(9000000, 'x') +
                            "</Feld><Feld name=\"b\">" + std::string(9000000, 'y') + "</Feld>";
  e = lies("<Steuerfaelle>" + viele + "</Steuerfall>" + kopf + gross + "</Steuerfall>" + kGut +
           "</Steuerfaelle>");
  ASSERT_EQ(3u, e.size());
  EXPECT_NE(std::string::npos, e[0].fehler.find("more than 10000 fields")) << e[0].fehler;
  EXPECT_NE(std::string::npos, e[1].fehler.find("bytes of field names")) << e[1].fehler;
  EXPECT_NE(nullptr, e[2].fall);
}

TEST_F(FallLeserTest, ABrokenCaseCostsOnlyItself) {
  for (const auto& k : kKaputt) {
    // First, middle and last case, since the fault has no good case before it in one and none
    // after it in another.
    for (const int nummer : {1, 3, 5}) {
      SCOPED_TRACE(std::string(k.name) + " in case " + std::to_string(nummer));
      const auto e = lies(fuenfFaelle(nummer, k.wert));
      ASSERT_EQ(5u, e.size()) << beschreibe(e);
      for (int i = 1; i <= 5; ++i) {
        const FallEintrag& f = e[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(Art::kFall, f.art);
        EXPECT_EQ(i, f.nummer);
        EXPECT_EQ(3 + 3 * (i - 1), f.zeile);
        if (i == nummer) {
          EXPECT_EQ(nullptr, f.fall);
          EXPECT_NE(std::string::npos, f.fehler.find(k.meldung)) << f.fehler;
          EXPECT_GE(f.fehlerZeile, f.zeile + 1);  // the field's line or the end tag's
          EXPECT_LE(f.fehlerZeile, f.zeile + 2);
        } else {
          ASSERT_NE(nullptr, f.fall) << f.fehler;
          EXPECT_EQ(std::to_string(i), wert(f, "35"));
        }
      }
    }
  }
}

TEST_F(FallLeserTest, PiecesReadExactlyAsTheWholeFile) {
  // The start tag is left open on purpose, so that each use can add attributes and then end it
  // with ">" or "/>".
  const std::string fall = "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\"";
  // Markup that looks like a case boundary where there is none.
  const std::string taeuschend =
      "<Steuerfaelle>\n<!-- </Steuerfall><Steuerfall> -->\n" + fall +
      " version=\"a>b/Steuerfall>\">\n<Feld name=\"1\"><![CDATA[</Steuerfall>\n"
      "<Steuerfall x=']]></Feld><?pi </Steuerfall><Steuerfall?>\n</Steuerfall>\n" +
      fall + "/>\n" + fall + " version='x\"y'><Feld name=\"2\">v</Feld></Steuerfall>" + fall +
      "><Steuerfall><Steuerfall/></Steuerfall><Feld name=\"3\">w</Feld></Steuerfall>\n"
      "<!-- x -->\n" +
      fall + "><Feld name=\"4\">z</Feld></Steuerfall>\n</Steuerfaelle>\n<!-- Ende -->\n";
  // The same text with the other two line endings. XML treats CR LF and a lone CR as a newline, so
  // lines have to be counted alike for all three.
  std::string crlf;
  std::string cr;
  for (const char c : taeuschend) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  // Forty attributes, more than the 32 a tag may have. The leading blank separates them from the
  // tag they are appended to.
  std::string viele = " ";
  for (int i = 0; i < 40; ++i) viele += "a" + std::to_string(i) + "=\"1\" ";
  // Besides the deceptive text these cover other encodings, tags with too many attributes inside
  // and outside a case, stray text, a foreign element around a case, a comment left open, content
  // after the root and a case as the root.
  std::vector<std::string> dateien = {
      taeuschend,
      crlf,
      cr,
      std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<Steuerfaelle>\n") + kGut +
          fall + "><Feld name=\"x\">\xA4\xE4</Feld></Steuerfall>\n" + kGut + "</Steuerfaelle>",
      std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Steuerfaelle>\n") + kGut +
          kGut + fall + "><Feld name=\"x\">\x81</Feld></Steuerfall>\n" + kGut + "</Steuerfaelle>",
      std::string("<Steuerfaelle>") + kGut + fall + viele + "/>" + kGut + "</Steuerfaelle>",
      std::string("<Steuerfaelle>") + kGut + "<x" + viele + "/>" + kGut + "</Steuerfaelle>",
      std::string("<Steuerfaelle>") + kGut + "Text & mehr" + kGut + kGut + "</Steuerfaelle>",
      std::string("<Steuerfaelle>") + kGut + "<Fremd>" + kGut + "</Fremd>" + kGut +
          "</Steuerfaelle>",
      std::string("<Steuerfaelle>") + kGut + kGut + "<!-- offen " + kGut,
      std::string("<Steuerfaelle>") + kGut + "</Steuerfaelle>" + kGut,
      std::string(fall) + "><Feld name=\"1\">a</Feld></Steuerfall>",
      std::string(fall) + viele + "/>",
  };
  for (const auto& k : kKaputt) {
    for (const int nummer : {1, 3, 5}) dateien.push_back(fuenfFaelle(nummer, k.wert));
  }
  for (const std::string& text : dateien) {
    SCOPED_TRACE(text);
    // The reading with npos is the reference. The small sizes that follow force as many cuts as
    // possible, and entries, numbers, lines and messages must not depend on them.
    const std::string ganz = beschreibe(lies(FallLeser::ausText(text, std::string::npos)));
    EXPECT_EQ(ganz, beschreibe(lies(FallLeser::ausText(text, 1))));
    EXPECT_EQ(ganz, beschreibe(lies(FallLeser::ausText(text, 100))));
    // A piece read a few cases at a time gives what it gives in one run.
    for (const std::size_t stueckBytes : {250, 600}) {
      for (const std::size_t jeLauf : {1, 2}) {
        // Each pair holds two descriptions that have to match; the sizes printed with a failure
        // tell which combination it was.
        for (const auto& paar : liesInLaeufen(text, stueckBytes, jeLauf)) {
          EXPECT_EQ(paar.first, paar.second) << stueckBytes << " " << jeLauf;
        }
      }
    }
  }
  // What the boundaries hide is read as it stands.
  const auto e = lies(taeuschend);
  ASSERT_EQ(5u, e.size()) << beschreibe(e);
  ASSERT_NE(nullptr, e[0].fall) << e[0].fehler;
  EXPECT_EQ("a>b/Steuerfall>", e[0].fall->getVersion());
  EXPECT_EQ("</Steuerfall>\n<Steuerfall x='", wert(e[0], "1"));
  EXPECT_NE(nullptr, e[1].fall);
  EXPECT_NE(nullptr, e[2].fall);
  // The inner Steuerfall is a fault of the case around it and no case of its own, so the next real
  // case is number 5.
  EXPECT_NE(std::string::npos, e[3].fehler.find("unknown element \"Steuerfall\" in Steuerfall"));
  EXPECT_EQ(5, e[4].nummer);
  EXPECT_NE(nullptr, e[4].fall);
  // Holds if the text with lone CRs gives the same description as the original; otherwise the
  // expected value becomes -1, which is no line.
  EXPECT_EQ(e[4].zeile, beschreibe(lies(cr)) == beschreibe(e) ? e[4].zeile : -1);
}

TEST_F(FallLeserTest, ACaseAfterABrokenTagIsReportedOnce) {
  // A character XML does not allow, then a byte that is not UTF-8 in a case
  // whose start tag breaks the tag before it: the cases before that byte are
  // read again up to that case, whose own fault is then the file's.
  const std::string fall =
      "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\">";
  const std::string text = "<Steuerfaelle>\n" + fall + "</Steuerfall>\n" + fall +
                           "<Feld name=\"1\">\x0F</Feld>\n</Steuerfall>\n" + fall +
                           "</Steuerfall>\n<x." + fall + ":\xFF</Steuerfall></Steuerfaelle>";
  const std::vector<FallEintrag> e = lies(FallLeser::ausText(text, std::string::npos));
  ASSERT_EQ(4u, e.size()) << beschreibe(e);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i + 1, e[i].nummer);
  EXPECT_EQ(Art::kDateiFehler, e[3].art);
  // The fourth case appears just in this count. An entry of its own as well would report it twice
  // and make the list five long.
  EXPECT_EQ(1, e[3].nichtGelesen);
  EXPECT_EQ(beschreibe(e), beschreibe(lies(FallLeser::ausText(text, 1))));
}

TEST_F(FallLeserTest, CapsTheAttributesOfATagBeforeTheParserSeesThem) {
  // A million distinct attributes, far over the cap of 32, so that reading them all before
  // refusing would be noticeable.
  std::string viele;
  for (int i = 0; i < 1000000; ++i) viele += " a" + std::to_string(i) + "=\"1\"";
  const std::string fall = "<Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\"";
  auto e = lies(std::string("<Steuerfaelle>\n") + kGut + fall + ">\n<Feld name=\"1\"" + viele +
                "/></Steuerfall>\n" + kGut + "</Steuerfaelle>");
  ASSERT_EQ(3u, e.size());
  EXPECT_NE(nullptr, e[0].fall);
  EXPECT_EQ(2, e[1].nummer);
  EXPECT_EQ(3, e[1].zeile);
  EXPECT_EQ(4, e[1].fehlerZeile);
  EXPECT_NE(std::string::npos, e[1].fehler.find("\"Feld\" on line 4 has more than 32 attributes"))
      << e[1].fehler;
  EXPECT_NE(nullptr, e[2].fall);
  EXPECT_EQ(3, e[2].nummer);

  // Outside a case the file ends; the cases after it are counted.
  e = lies(std::string("<Steuerfaelle x") + viele + ">\n" + kGut + kGut + "</Steuerfaelle>");
  ASSERT_EQ(1u, e.size());
  EXPECT_EQ(Art::kDateiFehler, e[0].art);
  EXPECT_NE(std::string::npos, e[0].fehler.find("more than 32 attributes")) << e[0].fehler;
  EXPECT_EQ(2, e[0].nichtGelesen);
}

}  // namespace
}  // namespace host
}  // namespace tavo
