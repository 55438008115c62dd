/*
 * Checks beschreibeFormat against a table of formats, each with the Kennzahl flag and the exact
 * phrase expected. The rows cover the wording of amounts and plain numbers, sign rules, singular
 * and plural, and optional parts such as a pattern. A change to the wording has to be made in the
 * table too.
 */
#include "feld_beschreibung.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavo {
namespace cli {
namespace {

namespace basis = tavo::tavobasis;

TEST(FeldBeschreibungTest, SaysInWordsWhatToEnter) {
  // The shared pointers own the formats for the whole loop. The enumeration row shows two things
  // at once: the std::set yields "a\xE4" before "b" although "b" is given first, and the ISO
  // 8859-15 byte E4 comes out as the UTF-8 bytes C3 A4.
  const struct {
    std::shared_ptr<const basis::IFeldFormat> format;
    bool kennzahl;
    const char* text;
  } kFaelle[] = {
      {std::make_shared<basis::FeldFormatZahl>(13, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', 'N'),
       true, "amount in whole euros, up to 13 digits, may be negative"},
      {std::make_shared<basis::FeldFormatZahl>(13, "NurMinusVorzeichen", 2, -1, -1, 'Y', 'N', 'P'),
       true, "amount in euros and cents, up to 13 digits, may be negative"},
      {std::make_shared<basis::FeldFormatZahl>(13, "OhneVorzeichen", 0, -1, -1, 'Y', 'N', 'U'),
       true, "amount in whole euros, up to 13 digits, never negative"},
      // A number that is no Kennzahl is no amount.
      {std::make_shared<basis::FeldFormatZahl>(4, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', 'N'),
       false, "whole number, up to 4 digits, may be negative"},
      {std::make_shared<basis::FeldFormatZahl>(1, "OhneVorzeichen", 3, -1, -1, 'Y', 'N', 'N'),
       false, "number with 3 decimal places, up to 1 digit, never negative"},
      {std::make_shared<basis::FeldFormatGeldMitCent>(10, "X", 2, -1, -1, 'Y', 'N', 'P'), false,
       "amount in euros and cents, up to 10 digits, sign rule \"X\""},
      {std::make_shared<basis::FeldFormatString>(95, "", 'C'), false,
       "text of up to 95 characters"},
      {std::make_shared<basis::FeldFormatString>(5, "[0-9]*", 'C'), false,
       "text of up to 5 characters, pattern \"[0-9]*\""},
      {std::make_shared<basis::FeldFormatVordefiniert>(2, "DE", 'C'), false,
       "text of up to 2 characters, preset \"DE\""},
      {std::make_shared<basis::FeldFormatJa>("1", 'J'), true,
       "check box: \"1\" when ticked, else left out"},
      {std::make_shared<basis::FeldFormatJaNein>("J", "N", 'J'), false,
       "yes or no: \"J\" or \"N\""},
      {std::make_shared<basis::FeldFormatDatum>("TT.MM.JJJJ", 'D'), false,
       "date as \"TT.MM.JJJJ\""},
      {std::make_shared<basis::FeldFormatEnumeration>(std::set<std::string>{"b", "a\xE4"}, 'E'),
       false, "one of \"a\xC3\xA4\", \"b\""},
      {nullptr, true, "no format"},
  };
  // In the last row get() yields null, which tests the null branch. EXPECT_EQ does not stop the
  // test, so one wrong phrase does not hide the rows after it.
  for (const auto& f : kFaelle) {
    EXPECT_EQ(f.text, beschreibeFormat(f.format.get(), f.kennzahl));
  }
}

}  // namespace
}  // namespace cli
}  // namespace tavo
