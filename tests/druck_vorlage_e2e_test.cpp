// Template documents fetched and read through the print engine's access, in
// the loaded library.
#include <gtest/gtest.h>

#include <string>

#include "plugin_fixture.h"
#include "tavo/druck/vorlage.h"

namespace plausa {
namespace {

using tavo::druck::Element;
using tavo::druck::VorlagenDokument;

// Every kind and year (and both halves of 2011 for kind 58) gives a document
// whose root carries the service's record.
TEST(DruckVorlageE2eTest, EveryTemplateIsFetchedAndReadWithItsRecord) {
  struct Fall {
    int art;
    std::string zeitraum;
    const char* format;
    const char* datei;
  };
  std::vector<Fall> faelle;
  for (int jahr = 2008; jahr <= 2014; ++jahr) {
    for (int art : {57, 58}) {
      faelle.push_back({art, std::to_string(jahr), "YYYY", nullptr});
    }
  }
  faelle.push_back({58, "201103", "YYYYMM", "2011HJ1_58.xml"});
  faelle.push_back({58, "201107", "YYYYMM", "2011_58.xml"});
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.art) + " " + fall.zeitraum);
    VorlagenDokument dokument;
    std::string fehler;
    ASSERT_TRUE(tavo::druck::holeVorlage(e2e::geladenesPlugin(), fall.art,
                                         Veranlagungszeitraum(fall.zeitraum, fall.format),
                                         &dokument, &fehler))
        << fehler;
    EXPECT_EQ(static_cast<std::size_t>(dokument.info.laenge), dokument.bytes.size());
    if (fall.datei != nullptr) {
      EXPECT_EQ(fall.datei, dokument.info.dateiname);
    }
    Element wurzel;
    ASSERT_TRUE(tavo::druck::leseVorlage(dokument.bytes, dokument.info.dateiname, &wurzel, &fehler))
        << fehler;
    EXPECT_EQ("tavoprint", wurzel.name);
    EXPECT_EQ(dokument.info.label, wurzel.attribut("tv-label", ""));
    EXPECT_EQ(dokument.info.datenart, wurzel.attribut("tv-datenart", ""));
    EXPECT_EQ(dokument.info.veranlagungszeitraum, wurzel.attribut("tv-veranlagungszeitraum", ""));
  }
}

// 2007 lies one year before the first year fetched above. The failure must come back as false with
// a readable message, not as an empty document.
TEST(DruckVorlageE2eTest, AYearWithoutTemplateIsAnError) {
  VorlagenDokument dokument;
  std::string fehler;
  EXPECT_FALSE(tavo::druck::holeVorlage(e2e::geladenesPlugin(), 58,
                                        Veranlagungszeitraum(2007, "YYYY"), &dokument, &fehler));
  EXPECT_NE(std::string::npos, fehler.find("no print template is registered")) << fehler;
}

}  // namespace
}  // namespace plausa
