#include "ausgabe.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace cli {
namespace {

TEST(AusgabeTest, NamesShowControlCharactersAndStrayBytesAsHex) {
  const struct {
    std::string name;
    std::string sichtbar;
  } kFaelle[] = {
      {"f\xC3\xA4lle/\xE2\x82\xAC.xml", "f\xC3\xA4lle/\xE2\x82\xAC.xml"},  // UTF-8 kept
      {"e\x1b[31mx.xml", "e\\x1B[31mx.xml"},                               // escape sequence
      {"a\tb\nc\rd\x7f", "a\\x09b\\x0Ac\\x0Dd\\x7F"},                      // C0 and DEL
      {"x\xC2\x85y\xC2\x9B", "x\\xC2\\x85y\\xC2\\x9B"},                    // C1 as UTF-8
      {"x\xFFy\xC3", "x\\xFFy\\xC3"},                                      // not UTF-8
      {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},               // overlong, surrogate
      {std::string("a\0b", 3), "a\\x00b"},
      // Marks that turn text right to left; the ordinary letters beside them kept.
      {"gut\xE2\x80\xAEgpj.xml", "gut\\xE2\\x80\\xAEgpj.xml"},  // U+202E
      {"a\xE2\x80\xAC"
       "b\xE2\x80\x8F"
       "c",
       "a\\xE2\\x80\\xACb\\xE2\\x80\\x8Fc"},  // U+202C, U+200F
      {"\xD8\x9C\xE2\x81\xA6\xE2\x81\xA9", "\\xD8\\x9C\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
      {"\xE2\x80\x8D\xE2\x80\xAF", "\xE2\x80\x8D\xE2\x80\xAF"},  // U+200D, U+202F kept
  };
  for (const auto& f : kFaelle) EXPECT_EQ(f.sichtbar, nameFuerAnzeige(f.name)) << f.sichtbar;
  EXPECT_TRUE(istUtf8("f\xC3\xA4lle"));
  EXPECT_FALSE(istUtf8("f\xE4lle"));
  // The plug-in's ISO 8859-15 texts: the euro sign is 0xA4 there.
  EXPECT_EQ("\xE2\x82\xAC \\x1A \\x85", fuerAnzeige("\xA4 \x1A \x85"));
}

}  // namespace
}  // namespace cli
}  // namespace tavo
