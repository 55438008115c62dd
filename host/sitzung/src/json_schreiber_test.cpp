#include "tavo/sitzung/json_schreiber.h"

#include <gtest/gtest.h>

namespace tavo {
namespace sitzung {
namespace {

TEST(JsonSchreiberTest, PlacesCommasInNestedValues) {
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("a").wert(1);
  j.schluessel("b").beginListe().wert("x").beginObjekt().endeObjekt().null().endeListe();
  j.schluessel("c").beginObjekt().schluessel("d").wahrheit(false).endeObjekt();
  j.schluessel("e").beginListe().endeListe();
  j.endeObjekt();
  EXPECT_EQ("{\"a\":1,\"b\":[\"x\",{},null],\"c\":{\"d\":false},\"e\":[]}", j.text());
}

TEST(JsonSchreiberTest, EscapesAndKeepsTheOutputValidUtf8) {
  const struct {
    const char* eingabe;
    const char* json;
  } kFaelle[] = {
      {"plain", "\"plain\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {"\x1A\x01\x1F", "\"\\u001a\\u0001\\u001f\""},
      {"\xE2\x82\xAC \xC3\xBC", "\"\xE2\x82\xAC \xC3\xBC\""},
      {"a\xE4z", "\"a\xEF\xBF\xBDz\""},  // a lone ISO 8859-1 byte
      // C1 and the marks that turn text right to left, escaped like C0.
      {"x\xC2\x9By\xE2\x80\xAEz\xE2\x80\x8F\xE2\x81\xA9", "\"x\\u009by\\u202ez\\u200f\\u2069\""},
  };
  for (const auto& f : kFaelle) {
    EXPECT_EQ(f.json, JsonSchreiber::zitiere(f.eingabe)) << f.eingabe;
    // A literal goes its own way into the text: it must come out the same.
    JsonSchreiber j;
    j.wert(f.eingabe);
    EXPECT_EQ(f.json, j.text()) << f.eingabe;
  }
}

}  // namespace
}  // namespace sitzung
}  // namespace tavo
