/*
 * Checks how an Unterfallart gets its integer code from a text and how two of them compare. The
 * first two tests walk tables of cases, and the third uses the ordering for map keys. The code -99
 * runs through them all but the last: it is what a text that is no integer yields, and it switches
 * the comparison from codes to texts.
 */
#include "tavo/unterfallart.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(UnterfallartTest, NameGivesCodeOnlyWhenItIsAnIntegerText) {
  const struct {
    const char* name;
    // A number too large for a 32-bit int, such as 99999999999, is also expected to give -99.
    int code;
  } kFaelle[] = {{"58", 58}, {"057", 57},  {"-3", -3},   {"-99", -99}, {"abc", -99},
                 {"", -99},  {" 58", -99}, {"58 ", -99}, {"5.8", -99}, {"99999999999", -99}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    const Unterfallart ufa{std::string(f.name)};
    EXPECT_EQ(f.code, ufa.getCode());
    // The text stays as given: "057" has code 57 but is still "057".
    EXPECT_EQ(f.name, ufa.getText());
  }
  EXPECT_EQ("57", Unterfallart(57).getText());
  EXPECT_EQ(-99, Unterfallart().getCode());
}

TEST(UnterfallartTest, OrderedByCodeUnlessEitherCodeIsMinus99) {
  const struct {
    Unterfallart a, b;
    // The exact result of compare, not just its sign.
    int erwartet;
  } kFaelle[] = {
      {Unterfallart(57), Unterfallart(58), -1},
      {Unterfallart(58), Unterfallart(std::string("058")), 0},  // same code, other text
      {Unterfallart(9), Unterfallart(10), -1},                  // by code, not by text
      {Unterfallart(std::string("abc")), Unterfallart(std::string("ABC")), 0},
      {Unterfallart(std::string("Abd")), Unterfallart(std::string("abc")), 1},
      {Unterfallart(std::string("x")), Unterfallart(58), 1},  // "x" after "58"
      {Unterfallart(-99), Unterfallart(5), -1},               // "-99" before "5"
      {Unterfallart(-99), Unterfallart(-100), 1},             // by text: '9' after '1'
      {Unterfallart(std::string("10")), Unterfallart(std::string("9x")), -1},
      {Unterfallart(), Unterfallart(std::string("a")), -1},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.a.getText() + " vs " + f.b.getText());
    EXPECT_EQ(f.erwartet, f.a.compare(f.b));
    EXPECT_EQ(-f.erwartet, f.b.compare(f.a));
    EXPECT_EQ(f.erwartet < 0, f.a < f.b);
    EXPECT_EQ(f.erwartet == 0, f.a == f.b);
    EXPECT_EQ(f.erwartet != 0, f.a != f.b);
  }
}

TEST(UnterfallartTest, KeysAMapInCodeOrder) {
  std::map<Unterfallart, int> karte;
  karte[Unterfallart(58)] = 1;
  karte[Unterfallart(57)] = 2;
  // Finds the existing entry and overwrites its 2, so the size stays 2.
  karte[Unterfallart(std::string("57"))] = 3;  // same key as 57
  ASSERT_EQ(2u, karte.size());
  EXPECT_EQ(57, karte.begin()->first.getCode());
  EXPECT_EQ(3, karte.begin()->second);
}

}  // namespace
