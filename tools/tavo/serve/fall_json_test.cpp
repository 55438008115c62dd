/*
 * Checks the conversion of a case from JSON to the case file and back, and the refusals on the way
 * in. The first test sends the produced XML through the real case reader, so that it also notices
 * when writer and reader disagree on escaping or character set. The others feed unusable input and
 * compare a fragment of the message, or call the nesting scan directly.
 */
#include "serve/fall_json.h"

#include <gtest/gtest.h>

#include <memory>

#include "tavo/fall_leser.h"

namespace tavo {
namespace serve {
namespace {

using tavo::host::FallEintrag;
using tavo::host::FallLeser;

// The values hold what is easily lost on the way: markup characters, line feed, tab and carriage
// return, blanks at both ends, and characters outside ASCII.
TEST(FallJsonTest, WritesTheCaseFileTheReaderReadsBack) {
  std::string xml, fehler;
  ASSERT_TRUE(formatiereFallDatei(
      R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",)"
      R"("fields":[{"name":"09","value":"A&B <\"x\">\n\tz\r"},{"name":"83","value":" 1.00 ","nr1":2},)"
      R"({"name":"BERATER_ORT","value":"M\u00fcnchen \u20ac","index":-1}]})",
      &xml, &fehler))
      << fehler;
  // The control characters have to be written as character references, because an XML parser turns
  // a literal carriage return into a line feed.
  EXPECT_NE(std::string::npos,
            xml.find("<Feld name=\"09\">A&amp;B &lt;&quot;x&quot;&gt;&#10;&#9;z&#13;</Feld>"));

  FallLeser::initialisiere();
  const std::unique_ptr<FallLeser> leser = FallLeser::ausText(xml);
  FallEintrag e;
  // Fatal assertions, since the lines after them use the entry and its case.
  ASSERT_TRUE(leser->naechster(&e));
  ASSERT_NE(nullptr, e.fall) << e.fehler;
  EXPECT_EQ(58, e.fall->getUnterfallart().getCode());
  EXPECT_EQ("201101", e.fall->getVersion());
  // The count is asserted before fields are fetched by position; they keep the order of the JSON
  // list.
  ASSERT_EQ(3u, e.fall->getFeldAnzahl());
  // Values come back byte for byte, as ISO 8859-15.
  EXPECT_EQ("A&B <\"x\">\n\tz\r", e.fall->getFeldWertAn(0));
  EXPECT_EQ(" 1.00 ", e.fall->getFeldWertAn(1));
  // Only nr1 was sent for this field; the JSON compared at the end shows index 0 and nr2 1 filled
  // in.
  EXPECT_EQ(2, e.fall->getFeldSchluessel(1).nr1);
  // In ISO 8859-15 the u with diaeresis is the byte FC and the euro sign A4, so each is a single
  // byte here and not a UTF-8 sequence.
  EXPECT_EQ("M\xFCnchen \xA4", e.fall->getFeldWertAn(2));
  EXPECT_EQ(-1, e.fall->getFeldSchluessel(2).index);
  // The text holds a single case, so the second call finds nothing more.
  EXPECT_FALSE(leser->naechster(&e));

  // And the case as JSON again, for the form.
  EXPECT_EQ(
      R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101","svz":false,)"
      R"("fields":[{"name":"09","index":0,"nr1":1,"nr2":1,"value":"A&B <\"x\">\n\tz\r"},)"
      R"({"name":"83","index":0,"nr1":2,"nr2":1,"value":" 1.00 "},)"
      R"({"name":"BERATER_ORT","index":-1,"nr1":1,"nr2":1,"value":"München €"}]})",
      formatiereFallObjekt(*e.fall));
}

// The number rows take different paths: 1e99 fits a double and fails only as no whole number,
// while 1e400 makes the parser throw and is named by the last key read, or by none in a bare list.
// The byte FF is not valid UTF-8, so the parser refuses it as well.
TEST(FallJsonTest, RefusesWhatIsNoCase) {
  const struct {
    const char* json;
    const char* fehler;
  } kFaelle[] = {
      {"", "not valid JSON"},
      {"{\"unterfallart\":58,", "not valid JSON"},
      {"[1]", "must be a JSON object"},
      {"{\"zeitraum\":\"201103\",\"finanzamt\":\"1\"}", "no 'unterfallart'"},
      {"{\"unterfallart\":\"58\",\"zeitraum\":\"201103\",\"finanzamt\":\"1\"}", "whole number"},
      {"{\"unterfallart\":1e99,\"zeitraum\":\"201103\",\"finanzamt\":\"1\"}", "whole number"},
      {"{\"unterfallart\":1e400,\"zeitraum\":\"201103\",\"finanzamt\":\"1\"}",
       "'unterfallart' holds a number out of range"},
      {"{\"unterfallart\":58,\"fields\":[{\"name\":\"83\",\"nr1\":-1e999}]}",
       "'nr1' holds a number out of range"},
      {"[1e400]", "a number in the body is out of range"},
      {"{\"unterfallart\":58,\"finanzamt\":\"1\"}", "no 'zeitraum'"},
      {"{\"unterfallart\":58,\"zeitraum\":201103,\"finanzamt\":\"1\"}", "must be a string"},
      {"{\"unterfallart\":58,\"zeitraum\":\"201103\",\"finanzamt\":\"1\",\"svz\":1}",
       "true or false"},
      {"{\"unterfallart\":58,\"zeitraum\":\"201103\",\"finanzamt\":\"1\",\"fields\":{}}", "list"},
      {"{\"unterfallart\":58,\"zeitraum\":\"201103\",\"finanzamt\":\"1\",\"fields\":[3]}",
       "field 1 is not an object"},
      {"{\"unterfallart\":58,\"zeitraum\":\"201103\",\"finanzamt\":\"1\",\"fields\":[{\"name\":"
       "\"83\"}]}",
       "field 1: the case has no 'value'"},
      {"{\"unterfallart\":58,\"zeitraum\":\"\xFF\",\"finanzamt\":\"1\"}", "not valid JSON"},
  };
  for (const auto& f : kFaelle) {
    // Adds the row's JSON to a failure message, as the rows share the same assertions.
    SCOPED_TRACE(f.json);
    std::string xml, fehler;
    EXPECT_FALSE(formatiereFallDatei(f.json, &xml, &fehler));
    EXPECT_NE(std::string::npos, fehler.find(f.fehler)) << fehler;
  }
}

TEST(FallJsonTest, DeepNestingIsRefusedBeforeParsing) {
  // A parser that recursed into this would run out of stack.
  const std::string tief(1000000, '[');
  std::string xml, fehler;
  EXPECT_FALSE(formatiereFallDatei(tief, &xml, &fehler));
  EXPECT_NE(std::string::npos, fehler.find("nests deeper")) << fehler;
  // Brackets inside strings do not count.
  EXPECT_TRUE(istFlachGenug("{\"a\":\"" + std::string(100, '[') + "\\\"[\"}"));
  // The edge of the limit: 33 open brackets are too many, 32 are not. None is closed, which shows
  // that the scan judges depth and not whether the text is complete.
  EXPECT_FALSE(istFlachGenug(std::string(kMaxJsonTiefe + 1, '{')));
  EXPECT_TRUE(istFlachGenug(std::string(kMaxJsonTiefe, '{')));
}

}  // namespace
}  // namespace serve
}  // namespace tavo
