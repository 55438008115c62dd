#include "tavo/zeichensatz.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace host {
namespace {

TEST(ZeichensatzTest, Utf8ToLatin9MapsWhatTheSetHoldsAndMarksTheRest) {
  const struct {
    const char* utf8;
    const char* latin9;
  } kFaelle[] = {
      {"abc 123", "abc 123"},
      {"M\xC3\xBC"
       "nchen \xC3\x9F",
       "M\xFC"
       "nchen \xDF"},            // umlaut, sharp s
      {"\xE2\x82\xAC", "\xA4"},  // euro sign
      {"\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\x92\xC5\x93\xC5\xB8", "\xA6\xA8\xB4\xB8\xBC\xBD\xBE"},
      {"\xC2\xA4", "\x1A"},          // currency sign: ISO 8859-1 only
      {"\xC2\xBD", "\x1A"},          // one half: ISO 8859-1 only
      {"\xE2\x9C\x93", "\x1A"},      // check mark
      {"\xF0\x9F\x98\x80", "\x1A"},  // outside the BMP
      {"a\xFF"
       "b",
       "a\x1A"
       "b"},                     // malformed byte
      {"\xC3", "\x1A"},          // truncated sequence
      {"\xC0\xAF", "\x1A\x1A"},  // overlong form
      {"\xC2\x85", "\x85"},      // C1 control keeps its byte
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.utf8);
    EXPECT_EQ(std::string(f.latin9), utf8ToLatin9(f.utf8));
  }
}

TEST(ZeichensatzTest, Latin9RoundTripsThroughUtf8) {
  std::string alle;
  for (int b = 1; b < 256; ++b) alle.push_back(static_cast<char>(b));
  const std::string utf8 = latin9ToUtf8(alle);
  EXPECT_EQ(utf8, sanitizeUtf8(utf8));
  EXPECT_EQ(alle, utf8ToLatin9(utf8));
  EXPECT_EQ("\xE2\x82\xAC", latin9ToUtf8("\xA4"));
  EXPECT_EQ("\x1A", latin9ToUtf8("\x1A"));
}

TEST(ZeichensatzTest, SanitizeReplacesOnlyMalformedSequences) {
  EXPECT_EQ("gr\xC3\xBC\xC3\x9F", sanitizeUtf8("gr\xC3\xBC\xC3\x9F"));
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      sanitizeUtf8("a\xE4"
                   "b"));
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", sanitizeUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
            sanitizeUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace host
}  // namespace tavo
