/*
 * Checks the two ways a print template gets in: entpacke, which inflates zlib data, and
 * leseVorlage, which parses XML into a tree of Element values. Both report failure through their
 * return value and a message in the last argument. The tests are independent and feed each
 * function from memory, so no files are needed. Refusals are driven by tables whose rows hold a
 * label, the input and a piece of the expected message.
 */
#include "tavo/druck/vorlage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

using tavo::druck::Element;
using tavo::druck::entpacke;
using tavo::druck::leseVorlage;

// compressBound gives the worst-case size, so the buffer is large enough before compress runs.
// compress then overwrites laenge with the real size, and the final resize drops the unused tail,
// which would otherwise count as bytes after the stream.
std::string packe(const std::string& text) {
  uLongf laenge = compressBound(text.size());
  std::string ziel(laenge, '\0');
  compress(reinterpret_cast<Bytef*>(&ziel[0]), &laenge, reinterpret_cast<const Bytef*>(text.data()),
           text.size());
  ziel.resize(laenge);
  return ziel;
}

TEST(Vorlage, TreeKeepsNamesAttributesInOrderLatin9TextAndLines) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of it.
  const std::string dokument =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n"
      "<tavoprint b=\"2\" a=\"1\">\n"
      "  <!-- skipped -->\n"
      "  <text x=\"1.5\" titel=\"Gr\xFC\xDF"
      "e\">Betrag in \xA4 &amp; Cent</text>\n"
      "  <leer/>\n"
      "</tavoprint>\n";
  Element wurzel;
  std::string fehler;
  ASSERT_TRUE(leseVorlage(dokument, "t.xml", &wurzel, &fehler)) << fehler;
  EXPECT_EQ("tavoprint", wurzel.name);
  ASSERT_EQ(2u, wurzel.attribute.size());
  EXPECT_EQ("b", wurzel.attribute[0].first);
  EXPECT_EQ("a", wurzel.attribute[1].first);
  // The whitespace and the XML comment between the tags yield no children, so only text and leer
  // count.
  ASSERT_EQ(2u, wurzel.kinder.size());
  const Element& text = wurzel.kinder[0];
  // Lines count from 1: declaration 1, root 2, comment 3, text 4.
  EXPECT_EQ(4, text.zeile);
  EXPECT_EQ("Betrag in \xA4 & Cent", text.text);  // the euro sign stays one byte
  EXPECT_EQ(
      "Gr\xFC\xDF"
      "e",
      text.attribut("titel", ""));
  EXPECT_EQ(nullptr, text.attribut("y"));
  EXPECT_EQ("0", text.attribut("y", "0"));
  EXPECT_EQ(5, wurzel.kinder[1].zeile);
}

TEST(Vorlage, RefusesWhatItMustNotReadWithTheTemplateName) {
  struct Fall {
    const char* was;
    std::string dokument;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"empty", "", "not well-formed"},
      {"unclosed", "<a><b></a>", "not well-formed"},
      {"undeclared entity", "<a>&x;</a>", "not well-formed"},
      {"internal entity", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "document type"},
      {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "document type"},
      {"external DTD", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/x.dtd\"><a/>", "document type"},
      {"billion laughs",
       "<!DOCTYPE a [<!ENTITY b \"bbbbbbbbbb\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">"
       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><a>&d;&d;&d;&d;</a>",
       ""},  // refused by the parser itself or for its declaration
  };
  for (const Fall& fall : faelle) {
    Element wurzel;
    std::string fehler;
    EXPECT_FALSE(leseVorlage(fall.dokument, "boese.xml", &wurzel, &fehler)) << fall.was;
    // rfind with start position 0 can only match at the very beginning, so this requires the
    // template name as the prefix of the message.
    EXPECT_EQ(0u, fehler.rfind("boese.xml: ", 0)) << fall.was << ": " << fehler;
    // An empty meldung is found in any string, so the last row checks only the refusal and the
    // prefix.
    EXPECT_NE(std::string::npos, fehler.find(fall.meldung)) << fall.was << ": " << fehler;
  }
}

TEST(Vorlage, InflatesOnlyACompleteStream) {
  const std::string text(100000, 'x');
  const std::string gepackt = packe(text);
  std::string ziel;
  std::string fehler;
  ASSERT_TRUE(entpacke(reinterpret_cast<const unsigned char*>(gepackt.data()),
                       static_cast<long>(gepackt.size()), &ziel, &fehler))
      << fehler;
  EXPECT_EQ(text, ziel);

  struct Fall {
    const char* was;
    std::string daten;
    const char* meldung;
  };
  // Half a stream, a whole stream with two extra bytes, plain text and no bytes at all must each
  // be refused with their own reason.
  const Fall faelle[] = {
      {"truncated", gepackt.substr(0, gepackt.size() / 2), "not a complete zlib stream"},
      {"trailing bytes", gepackt + "xy", "bytes after"},
      {"not zlib", "this is no stream", "not a complete zlib stream"},
      {"empty", "", "empty"},
  };
  for (const Fall& fall : faelle) {
    EXPECT_FALSE(entpacke(reinterpret_cast<const unsigned char*>(fall.daten.data()),
                          static_cast<long>(fall.daten.size()), &ziel, &fehler))
        << fall.was;
    EXPECT_NE(std::string::npos, fehler.find(fall.meldung)) << fall.was << ": " << fehler;
  }
}

}  // namespace
