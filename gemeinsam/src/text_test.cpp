/*
 * Checks the text helpers against fixed expected results, with weight on edge cases such as lone
 * signs, blank or empty text and the limits of the number types. Where a helper takes many inputs,
 * a local table pairs each with its result and a loop puts the current input into any failure
 * message. A failed EXPECT does not stop a test, so the remaining rows still run. The tests share
 * no state.
 */
#include "gemeinsam/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

namespace plausa {
namespace util {
namespace {

TEST(TextTest, ToStringWritesPlainDecimal) {
  EXPECT_EQ("-2147483648", toString(INT_MIN));
  EXPECT_EQ("0", toString(0));
  EXPECT_EQ("2147483647", toString(INT_MAX));
  EXPECT_EQ("4294967295", toString(UINT_MAX));
  EXPECT_EQ("-9223372036854775808", toString(LLONG_MIN));
  // The width of long differs between platforms, so the expected text comes from the long long
  // overload instead of a literal.
  EXPECT_EQ(toString(static_cast<long long>(LONG_MIN)), toString(LONG_MIN));
  EXPECT_EQ("18446744073709551615", toString(ULLONG_MAX));
  EXPECT_EQ("true", toString(true));
  EXPECT_EQ("false", toString(false));
}

TEST(TextTest, TrimRemovesOnlyTheSetAtBothEnds) {
  EXPECT_EQ("a b", trim("\t a b \r\n"));
  EXPECT_EQ("", trim(" \t\r\n "));
  EXPECT_EQ("", trim(""));
  EXPECT_EQ("a\tb", trim("a\tb"));
  EXPECT_EQ("\va\v", trim("\va\v"));  // vertical tab is not a blank
  // The second argument is a set of characters, not a substring: "00" goes at the front and "x00"
  // at the back.
  EXPECT_EQ("12", trim("0012x00", "0x"));
}

TEST(TextTest, SignAndDigitHelpers) {
  const struct {
    const char* text;
    const char* strip;
    const char* abs;
    const char* normal;
  } kFaelle[] = {
      {"- 5", "5", "5", "-5"},       {"5-", "5-", "5-", "5-"},
      {" - 42 ", "42", "42", "-42"}, {"+", "", "0", "0"},
      {"-", "", "0", "-0"},          {"+-7", "-7", "-7", "-7"},  // only one sign character goes
      {"  ", "", "0", "0"},          {"+ 012 ", "012", "012", "012"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(f.strip, stripSign(f.text));
    EXPECT_EQ(f.abs, absDigits(f.text));
    // The minus is taken from the trimmed text before the digits are looked at, so "-" gives "-0"
    // while "+" gives "0".
    EXPECT_EQ(f.normal, normalizeInteger(f.text));
  }
}

TEST(TextTest, PadsCountOnlyDigits) {
  EXPECT_EQ("123", padLeft("123", 2, '0'));
  EXPECT_EQ("**ab", padLeft("ab", 4, '*'));
  EXPECT_EQ("", padLeft("", 0, '0'));

  const struct {
    const char* text;
    std::size_t n;
    const char* ergebnis;
  } kFaelle[] = {
      {"-5", 3, "-005"}, {"98", 4, "0098"}, {"123", 2, "123"}, {" +7 ", 2, "07"},
      {"   ", 3, "000"}, {"   ", 0, "0"},   {"", 2, "00"},     {"2011", 4, "2011"},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    // The width counts digits without the minus sign: "-5" to 3 becomes "-" plus "005", four
    // characters.
    EXPECT_EQ(f.ergebnis, zeroPad(f.text, f.n));
  }
}

TEST(TextTest, DigitTests) {
  EXPECT_TRUE(isAllDigits(""));
  EXPECT_TRUE(isAllDigits("0123456789"));
  for (int b = 0; b < 256; ++b) {
    if (b >= '0' && b <= '9') continue;
    SCOPED_TRACE(b);
    EXPECT_FALSE(isAllDigits(std::string("1") + static_cast<char>(b)));
  }

  const struct {
    const char* text;
    bool integer;
    bool komma;
  } kFaelle[] = {
      {"", false, false},     {"+", false, true},      {" ", false, false},
      {" -012 ", true, true}, {"1,2,3", false, false}, {"-12,5", false, true},
      {",", false, true},     {"1.5", false, false},   {"12 3", false, false},
      {"- 7", true, true},    {"+-1", false, false},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(f.integer, isIntegerText(f.text));
    // A lone "+" passes here because nothing is left after the sign for the loop to reject; the
    // integer check demands at least one digit.
    EXPECT_EQ(f.komma, isDecimalCommaText(f.text));
  }
}

TEST(TextTest, ToInt64ReadsIntegersAndCommaNumbers) {
  const struct {
    const char* text;
    std::int64_t wert;
  } kFaelle[] = {
      {" -012 ", -12},
      {"12,99", 12},
      {"-12,5", -12},
      {"1.5", 0},
      {"", 0},
      {"+", 0},
      {",5", 0},
      {"abc", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"-99999999999999999999999", INT64_MIN},
      {"000000000000000000000000042", 42},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    // Saturation is decided before the last digit is added: for 9223372036854775808,
    // 922337203685477580 exceeds (limit - 8) / 10 = 922337203685477579, so the limit is returned.
    EXPECT_EQ(f.wert, toInt64(f.text));
  }
}

TEST(TextTest, ToIntReadsLikeAtoiAndSaturates) {
  const struct {
    const char* text;
    int wert;
  } kFaelle[] = {
      {"42", 42},
      {" \t\n-17xyz", -17},
      {"+8", 8},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"12 34", 12},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    // Unlike toInt64, blanks after the sign end the number, so "- 5" gives 0.
    EXPECT_EQ(f.wert, toInt(f.text));
  }
}

TEST(TextTest, CaseConversionChangesOnlyAsciiLettersInCLocale) {
  EXPECT_EQ("abc-xyz09", toLowerCopy("AbC-XyZ09"));
  EXPECT_EQ("ABC-XYZ09", toUpperCopy("AbC-XyZ09"));
  const std::string umlaut = "\xE4\xC4\xDF";
  EXPECT_EQ(umlaut, toLowerCopy(umlaut));
  EXPECT_EQ(umlaut, toUpperCopy(umlaut));
}

TEST(TextTest, PrefixBeforeAndSplitTakeTheFirstSeparator) {
  EXPECT_EQ("12", prefixBefore("12,5,6", ","));
  EXPECT_EQ("abc", prefixBefore("abc", ","));

  std::string links = "alt";
  std::string rechts = "alt";
  split("*", "a*b*c", links, rechts);
  EXPECT_EQ("a", links);
  EXPECT_EQ("b*c", rechts);
  // rechts still holds "b*c" from the call before, so this also shows that it is cleared.
  split("*", "abc", links, rechts);
  EXPECT_EQ("abc", links);
  EXPECT_EQ("", rechts);
  split("##", "x##y", links, rechts);
  EXPECT_EQ("x", links);
  EXPECT_EQ("y", rechts);

  // The outputs may be the input itself.
  std::string text = "kopf|rest";
  split("|", text, text, rechts);
  EXPECT_EQ("kopf", text);
  EXPECT_EQ("rest", rechts);
  text = "ohne";
  // Here the right output is the input: split must copy the text before clearing rechts, or links
  // would come out empty.
  split("|", text, links, text);
  EXPECT_EQ("ohne", links);
  EXPECT_EQ("", text);
}

}  // namespace
}  // namespace util
}  // namespace plausa
