#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tavo/kennzahl_meta_information.h"

namespace {

using tavo::data::AuswahllistenInformation;
using tavo::data::GermanLexOrderCompare;

// Texts in ISO 8859-15, each pair in the expected order.
TEST(GermanLexOrderCompareTest, OrdersLikeAGermanDictionary) {
  const struct {
    const char* vorher;
    const char* nachher;
  } kFaelle[] = {
      // clang-format off
      {"Apfel", "\xC4" "pfel"},         // plain letter before its umlaut
      {"\xC4" "pfel", "Birne"},         // an umlaut files under its base letter
      {"arm", "Arm"},                   // lower case before upper case
      {"Arm", "\xE4" "rmel"},           // the base letter outweighs case and accent
      {"Masse", "Ma\xDF" "e"},          // the sharp s files as "ss"
      {"Ma\xDF" "e", "Mast"},
      {"Muller", "M\xFC" "ller"},
      {"Mueller", "M\xFC" "ller"},      // the umlaut files as its base letter, not as "ue"
      {"Zeder", "zeder\xE9"},           // a longer text after its prefix
      {"", "a"},
      {"1", "A"},                       // digits before letters
      {"\xA6" "koda", "Tal"},           // S with caron under S
      {"\xBD" "uvre", "Ofen"},          // the oe ligature under "oe", before "of"
      {"Stra\xDF" "e", "Strasse\xA0"},
      // clang-format on
  };
  const GermanLexOrderCompare kleiner;
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.vorher) + " < " + f.nachher);
    EXPECT_TRUE(kleiner(f.vorher, f.nachher));
    EXPECT_FALSE(kleiner(f.nachher, f.vorher));
  }
}

// Only equal texts are equivalent, so a set of selection texts keeps every
// distinct text, and the relation is a strict weak order over a mixed sample.
TEST(GermanLexOrderCompareTest, IsAStrictWeakOrderKeepingDistinctTexts) {
  // clang-format off
  const std::vector<std::string> kTexte = {
      "", " ", "a", "A", "\xE4", "\xC4", "ae", "Ae", "b", "ss", "\xDF", "Ss", "SS", "s",
      "Stra\xDF" "e", "Strasse", "strasse", "\xD7", "\xF7", "9", "z", "\xB8", "\xB4",
      "\xFF", "\xBE", "y", "\xFE", "th", std::string("a\0b", 3), "a\xA0", "a "};
  // clang-format on
  const GermanLexOrderCompare kleiner;
  for (const auto& a : kTexte) {
    EXPECT_FALSE(kleiner(a, a));
    for (const auto& b : kTexte) {
      if (a != b) {
        EXPECT_NE(kleiner(a, b), kleiner(b, a)) << a << " / " << b;
      }
      for (const auto& c : kTexte) {
        if (kleiner(a, b) && kleiner(b, c)) {
          EXPECT_TRUE(kleiner(a, c)) << a << " / " << b << " / " << c;
        }
      }
    }
  }
  AuswahllistenInformation::WerteSet werte(kTexte.begin(), kTexte.end());
  EXPECT_EQ(kTexte.size(), werte.size());
}

TEST(AuswahllistenInformationTest, StartsEmptyAndKeepsWhatIsSet) {
  AuswahllistenInformation info;
  EXPECT_EQ("", info.getFeldName());
  EXPECT_TRUE(info.getEnumerationSet().empty());
  info.setFeldName("LAND");
  const std::string oesterreich =
      "\xD6"
      "sterreich";
  info.setEnumerationSet({oesterreich, "Deutschland", "Schweiz"});
  EXPECT_EQ("LAND", info.getFeldName());
  const std::vector<std::string> kErwartet = {"Deutschland", oesterreich, "Schweiz"};
  EXPECT_EQ(kErwartet, std::vector<std::string>(info.getEnumerationSet().begin(),
                                                info.getEnumerationSet().end()));
}

}  // namespace
