#include "tavo/sitzung/mitglieder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo {
namespace sitzung {
namespace {

// An extension-like member list: plain values, an empty and a filled object,
// a list of flat objects and one of nested objects.
Mitglieder beispiel() {
  return {{"art", std::string("druck")},
          {"typen", std::vector<long>{1, 2}},
          {"flags", Mitglieder{}},
          {"zeitraeume", Mitglieder{{"57", std::vector<std::string>{"2008", "2009"}}}},
          {"faelle", std::vector<Mitglieder>{{{"ufa", 58L}, {"zeitraum", std::string("2008")}}}},
          {"teile",
           std::vector<Mitglieder>{{{"name", std::string("a")}, {"an", Mitglieder{{"0", true}}}},
                                   {{"name", std::string("b\xE4")}}}}};
}

TEST(MitgliederTest, JsonAndTextComeFromTheSameList) {
  JsonSchreiber j;
  j.beginObjekt();
  schreibeMitglieder(j, beispiel());
  j.endeObjekt();
  EXPECT_EQ(
      "{\"art\":\"druck\",\"typen\":[1,2],\"flags\":{},\"zeitraeume\":{\"57\":[\"2008\","
      "\"2009\"]},\"faelle\":[{\"ufa\":58,\"zeitraum\":\"2008\"}],\"teile\":[{\"name\":\"a\","
      "\"an\":{\"0\":true}},{\"name\":\"b\xC3\xA4\"}]}",
      j.text());
  EXPECT_EQ(
      "  art:              druck\n"
      "  typen:            [1, 2]\n"
      "  flags:            none\n"
      "  zeitraeume:\n"
      "    57:             [\"2008\", \"2009\"]\n"
      "  faelle:           1\n"
      "    ufa 58, zeitraum 2008\n"
      "  teile:            2\n"
      "   1. name:         a\n"
      "      an:\n"
      "        0:          true\n"
      "   2. name:         b\xC3\xA4\n",
      mitgliederAlsZeilen(beispiel()));
}

TEST(MitgliederTest, LongLabelsMoveTheWholeColumn) {
  const Mitglieder m = {{"kurz", 1L}, {"oben", Mitglieder{{"ein_recht_langer_name", 2L}}}};
  EXPECT_EQ(
      "  kurz:                    1\n"
      "  oben:\n"
      "    ein_recht_langer_name: 2\n",
      mitgliederAlsZeilen(m));
  // A number wider than the indent pushes its block's first line right.
  std::vector<Mitglieder> viele(100, Mitglieder{{"a", Mitglieder{{"b", 1L}}}});
  const std::string text = mitgliederAlsGliederung({{"n", viele}}, 0);
  EXPECT_NE(std::string::npos, text.find("\n99. a:\n      b:")) << text;
  EXPECT_NE(std::string::npos, text.find("\n100. a:\n      b:")) << text;
  // A flat list keeps the column of the field information.
  EXPECT_EQ("  untersachbereich: x\n",
            mitgliederAlsZeilen({{"untersachbereich", std::string("x")}}));
}

}  // namespace
}  // namespace sitzung
}  // namespace tavo
