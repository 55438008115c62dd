/*
 * Checks the template store and the services built on it, from the compressed bytes up to the
 * choice by half-year. The store's records are first compared with a fixed table; then the streams
 * are inflated, parsed as XML and held against those records. The service tests go through the
 * factory and the host's interface, and compare stream pointers with those of the store. Captured
 * log lines show when the period takes part in the choice.
 */
#include "druckvorlagen/druckvorlagen_service.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "druckvorlagen/druckvorlagen_speicher.h"
#include "druckvorlagen/halbjahr_druckvorlagen_service.h"
#include "druckvorlagen/vorlagen_data.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace intern {
namespace {

using tavo::tavoplugin::iface::IDruckvorlagenService;
using tavo::tavoplugin::iface::IService;

// Handed to the log captures. It has to be the category the half-year service logs to, or the
// tests that expect silence would prove nothing.
constexpr char kKategorie[] = "tavo.check.plausa.PlausaPlugin";

// The document a stream inflates to; `ok` is false when zlib refuses it or
// it does not end where `laenge` says.
struct Inflation {
  bool ok = false;
  std::string dokument;
};

// `laenge` is the expected size of the document, not of the stream. For 73374 the buffer has 73375
// bytes: a document one byte too long still gives Z_OK, so callers compare the size as well, while
// a longer one makes uncompress fail.
Inflation inflate(const unsigned char* daten, int datenLaenge, int laenge) {
  Inflation ergebnis;
  // One byte more than expected, so that a longer document shows.
  std::vector<Bytef> puffer(static_cast<std::size_t>(laenge) + 1);
  // Goes in as the capacity of the buffer and comes back as the number of bytes written, which is
  // why the document is cut to it below.
  uLongf groesse = puffer.size();
  const int rc = uncompress(puffer.data(), &groesse, daten, static_cast<uLong>(datenLaenge));
  ergebnis.ok = rc == Z_OK;
  ergebnis.dokument.assign(reinterpret_cast<const char*>(puffer.data()), groesse);
  return ergebnis;
}

// A missing attribute yields the marker "<fehlt>", so a test can demand or rule out an attribute
// by plain comparison.
std::string attribut(xmlNodePtr knoten, const char* name) {
  xmlChar* wert = xmlGetProp(knoten, reinterpret_cast<const xmlChar*>(name));
  if (wert == nullptr) return "<fehlt>";
  std::string text(reinterpret_cast<const char*>(wert));
  // xmlGetProp returns a copy that the caller must free; `text` holds its own characters by now.
  xmlFree(wert);
  return text;
}

std::string name(xmlNodePtr knoten) { return reinterpret_cast<const char*>(knoten->name); }

// Lets unique_ptr release the whole tree through libxml2. Node pointers taken from the tree are
// valid only while the Dokument lives.
struct DokumentLoeschen {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Dokument = std::unique_ptr<xmlDoc, DokumentLoeschen>;

// Parsed without network access and without substituting entities.
Dokument parse(const std::string& text, const std::string& dateiname) {
  // Null when the text is not well-formed. The parser's own messages are switched off, so the
  // caller's assertion is what reports the failure.
  return Dokument(xmlReadMemory(text.data(), static_cast<int>(text.size()), dateiname.c_str(),
                                nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// One expected record. Kind and year are text, as in the store, and `laenge` is the size of the
// inflated document, not of its stream.
struct Eintrag {
  const char* datenart;
  const char* jahr;
  const char* label;
  const char* dateiname;
  int laenge;
};

// In the order of the store, which the first test compares index by index. The pair (58, 2011)
// appears twice with the first half-year ahead, so a search by kind and year from the front meets
// that entry first.
const Eintrag kErwartet[] = {
    {"57", "2008", "3.0.0.0.0", "2008_57.xml", 69342},
    {"57", "2009", "3.0.0.0.0", "2009_57.xml", 69342},
    {"57", "2010", "3.0.0.0.0", "2010_57.xml", 69266},
    {"57", "2011", "2.0.0.0.0", "2011_57.xml", 69266},
    {"57", "2012", "2.0.0.0.0", "2012_57.xml", 69266},
    {"57", "2013", "2.0.0.0.0", "2013_57.xml", 69266},
    {"57", "2014", "1.0.0.0.0", "2014_57.xml", 58224},
    {"58", "2008", "3.0.0.0.0", "2008_58.xml", 80718},
    {"58", "2009", "3.0.0.0.0", "2009_58.xml", 80674},
    {"58", "2010", "3.0.0.0.0", "2010_58.xml", 81505},
    {"58", "2011", "1.9.0.9.1", "2011HJ1_58.xml", 82533},
    {"58", "2011", "2.0.0.0.0", "2011_58.xml", 83340},
    {"58", "2012", "2.0.0.0.0", "2012_58.xml", 83112},
    {"58", "2013", "2.0.0.0.0", "2013_58.xml", 83373},
    {"58", "2014", "1.0.0.1.0", "2014_58.xml", 73374},
};

TEST(DruckvorlagenSpeicherTest, HoldsTheFifteenRecordsInOrder) {
  // Fatal, because the loop runs to the store's count and indexes kErwartet with it; a longer
  // store would read past the end of the table.
  ASSERT_EQ(sizeof kErwartet / sizeof kErwartet[0], kDruckvorlagenAnzahl);
  for (std::size_t i = 0; i < kDruckvorlagenAnzahl; ++i) {
    const DruckvorlagenInfo& info = kDruckvorlagen[i].info;
    SCOPED_TRACE(info.dateiname);
    EXPECT_EQ(kErwartet[i].datenart, info.datenart);
    EXPECT_EQ(kErwartet[i].jahr, info.veranlagungszeitraum);
    EXPECT_EQ(kErwartet[i].label, info.label);
    EXPECT_EQ(kErwartet[i].dateiname, info.dateiname);
    EXPECT_EQ(kErwartet[i].laenge, info.laenge);
  }
}

// Every stream is a zlib stream of exactly laenge bytes, a well-formed
// ISO-8859-15 document whose root repeats the record and whose children are
// the engine's element classes followed by the four sections.
TEST(DruckvorlagenSpeicherTest, EveryStreamInflatesToItsDocument) {
  xmlInitParser();
  for (std::size_t i = 0; i < kDruckvorlagenAnzahl; ++i) {
    const Druckvorlage& vorlage = kDruckvorlagen[i];
    const DruckvorlagenInfo& info = vorlage.info;
    SCOPED_TRACE(info.dateiname);
    // The header checks below read the first two bytes.
    ASSERT_GT(vorlage.datenLaenge, 2);
    // A zlib header (deflate, check bits), not a bare deflate or gzip stream.
    EXPECT_EQ(8, vorlage.daten[0] & 0x0f);
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0xDA,
    // for instance, is 30938 = 31 * 998.
    EXPECT_EQ(0, (vorlage.daten[0] * 256 + vorlage.daten[1]) % 31);

    const Inflation inflation = inflate(vorlage.daten, vorlage.datenLaenge, info.laenge);
    ASSERT_TRUE(inflation.ok);
    ASSERT_EQ(static_cast<std::size_t>(info.laenge), inflation.dokument.size());
    // rfind limited to position 0 is a prefix test: it gives 0 when the document starts with the
    // declaration and npos otherwise.
    EXPECT_EQ(0u, inflation.dokument.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", 0));

    const Dokument doc = parse(inflation.dokument, info.dateiname);
    ASSERT_NE(nullptr, doc);
    xmlNodePtr wurzel = xmlDocGetRootElement(doc.get());
    ASSERT_NE(nullptr, wurzel);
    EXPECT_EQ("tavoprint", name(wurzel));
    EXPECT_EQ("anmst", attribut(wurzel, "template"));
    EXPECT_EQ(info.veranlagungszeitraum, attribut(wurzel, "tv-veranlagungszeitraum"));
    EXPECT_EQ(info.datenart, attribut(wurzel, "tv-datenart"));
    EXPECT_EQ(info.label, attribut(wurzel, "tv-label"));
    // The attribute is expected in the first half-year's document alone; for the others the marker
    // confirms that it is absent.
    EXPECT_EQ(info.dateiname == "2011HJ1_58.xml" ? "1.0.0.4.0" : "<fehlt>",
              attribut(wurzel, "tv-branch-quelle"));

    std::vector<xmlNodePtr> kinder;
    // Text nodes such as the line breaks between elements are left out, so that the indexes below
    // count elements.
    for (xmlNodePtr k = wurzel->children; k != nullptr; k = k->next) {
      if (k->type == XML_ELEMENT_NODE) kinder.push_back(k);
    }
    // Eleven registrierklasse elements at 0 to 10 and the four sections at 11 to 14 make 15. The
    // size is asserted before the vector is indexed.
    ASSERT_EQ(15u, kinder.size());
    for (std::size_t k = 0; k < 11; ++k) {
      EXPECT_EQ("registrierklasse", name(kinder[k]));
      EXPECT_NE("<fehlt>", attribut(kinder[k], "klassenname"));
      EXPECT_NE("<fehlt>", attribut(kinder[k], "elementname"));
    }
    EXPECT_EQ("konfigurationen", name(kinder[11]));
    EXPECT_EQ("fixierungen", name(kinder[12]));
    EXPECT_EQ("PDF", attribut(kinder[12], "typ"));
    EXPECT_EQ("laufdaten", name(kinder[13]));
    EXPECT_EQ("formatvorlagen", name(kinder[14]));
    EXPECT_EQ("PDF", attribut(kinder[14], "typ"));
  }
}

// The German texts are single bytes: a-umlaut is 0xE4, not UTF-8's C3 A4.
TEST(DruckvorlagenSpeicherTest, TextsAreIso885915Bytes) {
  const Druckvorlage* vorlage = findDruckvorlage("2008_58.xml");
  ASSERT_NE(nullptr, vorlage);
  const std::string dokument =
      inflate(vorlage->daten, vorlage->datenLaenge, vorlage->info.laenge).dokument;
  // A hex escape runs on over any hex digits that follow it; splitting the literal ends it after
  // E4.
  EXPECT_NE(std::string::npos, dokument.find(std::string("Steuerpflichtige Ums\xE4") + "tze"));
  EXPECT_NE(std::string::npos, dokument.find("zum Steuersatz von 19 %"));
  EXPECT_EQ(std::string::npos, dokument.find("\xC3\xA4"));
}

TEST(DruckvorlagenSpeicherTest, FindsEntriesByKindAndYearOrFileName) {
  ASSERT_NE(nullptr, findDruckvorlage(57, 2014));
  EXPECT_EQ("2014_57.xml", findDruckvorlage(57, 2014)->info.dateiname);
  // Index 11 is the second entry for (58, 2011). The file name reaches it, whereas a search by
  // kind and year stops at index 10.
  EXPECT_EQ(&kDruckvorlagen[11], findDruckvorlage("2011_58.xml"));
  EXPECT_EQ(nullptr, findDruckvorlage(57, 2007));
  EXPECT_EQ(nullptr, findDruckvorlage(56, 2010));
  EXPECT_EQ(nullptr, findDruckvorlage("2015_57.xml"));
}

// A service with its operations behind the host's interface.
struct Service {
  explicit Service(int datenart, int jahr) : objekt(erzeugeDruckvorlagenService(datenart, jahr)) {
    // For a pair without a template the factory returns null and the cast leaves it null, so tests
    // assert `vorlagen` before they call through it.
    vorlagen = dynamic_cast<IDruckvorlagenService*>(objekt.get());
  }
  DruckvorlagenInfo info(const Veranlagungszeitraum& zeitraum) {
    DruckvorlagenInfo ergebnis;
    // Kind 58 is passed even to a service created for 57, as the services do not read this
    // argument.
    EXPECT_TRUE(vorlagen->getDruckvorlagenInfo(Unterfallart(58), zeitraum, ergebnis));
    return ergebnis;
  }
  const unsigned char* daten(const Veranlagungszeitraum& zeitraum, int* laenge) {
    const unsigned char* strom = nullptr;
    EXPECT_TRUE(vorlagen->getDruckvorlage(Unterfallart(58), zeitraum, strom, *laenge));
    return strom;
  }
  // Owns the service. `vorlagen` points to the same object and is valid no longer than this.
  std::unique_ptr<IService> objekt;
  IDruckvorlagenService* vorlagen = nullptr;
};

TEST(DruckvorlagenServiceTest, EachPairHandsOutItsEntry) {
  // One period for all entries: even the service for 2014 is asked for 2010, which shows that the
  // period has no influence.
  const Veranlagungszeitraum jahr2010(2010, "YYYY");
  for (std::size_t i = 0; i < kDruckvorlagenAnzahl; ++i) {
    const Druckvorlage& vorlage = kDruckvorlagen[i];
    // Both belong to (58, 2011), where the period does choose; that service has its own test
    // below.
    if (vorlage.info.dateiname == "2011HJ1_58.xml" || vorlage.info.dateiname == "2011_58.xml") {
      continue;
    }
    SCOPED_TRACE(vorlage.info.dateiname);
    Service service(std::stoi(vorlage.info.datenart), std::stoi(vorlage.info.veranlagungszeitraum));
    ASSERT_NE(nullptr, service.vorlagen);
    EXPECT_TRUE(service.objekt->isAlive());
    int laenge = 0;
    // Compares addresses, not contents: the service must hand out the store's own bytes.
    EXPECT_EQ(vorlage.daten, service.daten(jahr2010, &laenge));
    EXPECT_EQ(vorlage.datenLaenge, laenge);
    const DruckvorlagenInfo info = service.info(jahr2010);
    EXPECT_EQ(vorlage.info.label, info.label);
    EXPECT_EQ(vorlage.info.dateiname, info.dateiname);
    EXPECT_EQ(vorlage.info.laenge, info.laenge);
  }
}

TEST(DruckvorlagenServiceTest, NoServiceForPairsWithoutTemplate) {
  EXPECT_EQ(nullptr, erzeugeDruckvorlagenService(57, 2007));
  EXPECT_EQ(nullptr, erzeugeDruckvorlagenService(58, 2015));
  // Has the year of the half-year service but not its kind, so it must not end up in that branch.
  EXPECT_EQ(nullptr, erzeugeDruckvorlagenService(56, 2011));
}

TEST(DruckvorlagenServiceTest, InfoReplacesLongerStringsCompletely) {
  Service service(57, 2008);
  DruckvorlagenInfo info;
  // Starts with longer strings and a negative length, so that leftovers of an incomplete copy
  // would show.
  info.label = "10.20.30.40.50 und noch viel mehr Text";
  info.datenart = "5857585758";
  info.veranlagungszeitraum = "20082008";
  info.dateiname = "ein_viel_zu_langer_dateiname_2008_57.xml";
  info.laenge = -1;
  ASSERT_TRUE(service.vorlagen->getDruckvorlagenInfo(Unterfallart(57),
                                                     Veranlagungszeitraum(2008, "YYYY"), info));
  EXPECT_EQ("3.0.0.0.0", info.label);
  EXPECT_EQ("57", info.datenart);
  EXPECT_EQ("2008", info.veranlagungszeitraum);
  EXPECT_EQ("2008_57.xml", info.dateiname);
  EXPECT_EQ(69342, info.laenge);
}

TEST(DruckvorlagenServiceTest, StreamOutlivesTheService) {
  const unsigned char* strom = nullptr;
  int laenge = 0;
  {
    Service service(58, 2014);
    strom = service.daten(Veranlagungszeitraum(2014, "YYYY"), &laenge);
  }  // destroyed through its IService
  // 73374 is the length listed for 2014_58.xml. Inflating reads the stream after the service is
  // gone, which works because the bytes belong to the store.
  const Inflation inflation = inflate(strom, laenge, 73374);
  EXPECT_TRUE(inflation.ok);
  EXPECT_EQ(73374u, inflation.dokument.size());
}

// 57/2011 has one template: the period neither chooses nor is logged.
TEST(DruckvorlagenServiceTest, KindFiftySevenIgnoresThePeriod) {
  // Opened at level 1, below the 2 of the half-year service's message; at 3, as the last test
  // shows, that message would not be recorded.
  tavo::tools::LogMitschnitt mitschnitt({kKategorie}, 1);
  Service service(57, 2011);
  for (const Veranlagungszeitraum& zeitraum :
       {Veranlagungszeitraum("201106", "YYYYZZ"), Veranlagungszeitraum("201107", "YYYYZZ"),
        Veranlagungszeitraum("201143", "YYYYZZ"), Veranlagungszeitraum(2011, "YYYY"),
        Veranlagungszeitraum()}) {
    SCOPED_TRACE(zeitraum.getWert());
    EXPECT_EQ("2011_57.xml", service.info(zeitraum).dateiname);
    int laenge = 0;
    EXPECT_EQ(findDruckvorlage("2011_57.xml")->daten, service.daten(zeitraum, &laenge));
  }
  EXPECT_TRUE(mitschnitt.zeilen().empty());
}

// 58/2011 chooses by half-year: months and days by their month, quarters by
// their code; any other kind of period gets the rest of the year and a line.
TEST(DruckvorlagenServiceTest, KindFiftyEightOf2011ChoosesByHalfYear) {
  // The rows meet the change of half-year from both sides: months 06 and 07, quarters 42 and 43,
  // days 0630 and 0701. The rows with a line are kinds the choice does not expect, and they fall
  // back to the second template.
  const struct {
    Veranlagungszeitraum zeitraum;
    const char* dateiname;
    const char* zeile;  // the level-2 line, or null
  } kFaelle[] = {
      {Veranlagungszeitraum("201101", "YYYYZZ"), "2011HJ1_58.xml", nullptr},
      {Veranlagungszeitraum("201106", "YYYYZZ"), "2011HJ1_58.xml", nullptr},
      {Veranlagungszeitraum("201107", "YYYYZZ"), "2011_58.xml", nullptr},
      {Veranlagungszeitraum("201112", "YYYYZZ"), "2011_58.xml", nullptr},
      {Veranlagungszeitraum("201141", "YYYYZZ"), "2011HJ1_58.xml", nullptr},
      {Veranlagungszeitraum("201142", "YYYYZZ"), "2011HJ1_58.xml", nullptr},
      {Veranlagungszeitraum("201143", "YYYYZZ"), "2011_58.xml", nullptr},
      {Veranlagungszeitraum("20110630", "YYYYMMTT"), "2011HJ1_58.xml", nullptr},  // a day
      {Veranlagungszeitraum("20110701", "YYYYMMTT"), "2011_58.xml", nullptr},
      {Veranlagungszeitraum(2011, "YYYY"), "2011_58.xml",
       "PlausaPlugin   Unerwarteter Typ 0 von Veranlagungszeitraum (99, 99)"},
      {Veranlagungszeitraum("201119", "YYYYZZ"), "2011_58.xml",
       "PlausaPlugin   Unerwarteter Typ 0 von Veranlagungszeitraum (99, 99)"},
      // Code 52 carries quarter 42, but its kind is not a quarter's.
      {Veranlagungszeitraum("201152", "YYYYZZ"), "2011_58.xml",
       "PlausaPlugin   Unerwarteter Typ 6 von Veranlagungszeitraum (99, 99)"},
      {Veranlagungszeitraum(), "2011_58.xml",
       "PlausaPlugin   Unerwarteter Typ -1 von Veranlagungszeitraum (99, 99)"},
  };
  Service service(58, 2011);
  ASSERT_NE(nullptr, service.vorlagen);
  EXPECT_TRUE(service.objekt->isAlive());
  for (const auto& fall : kFaelle) {
    SCOPED_TRACE(fall.zeitraum.getWert());
    // A new capture for each case, set up before the calls, keeps the lines of one period out of
    // the next comparison.
    tavo::tools::LogMitschnitt mitschnitt({kKategorie}, 2);
    const Druckvorlage* erwartet = findDruckvorlage(fall.dateiname);
    ASSERT_NE(nullptr, erwartet);

    const DruckvorlagenInfo info = service.info(fall.zeitraum);
    EXPECT_EQ(fall.dateiname, info.dateiname);
    EXPECT_EQ(erwartet->info.label, info.label);
    // Both templates carry the year 2011, so the half-year shows in the file name and label but
    // not here.
    EXPECT_EQ("2011", info.veranlagungszeitraum);
    int laenge = 0;
    EXPECT_EQ(erwartet->daten, service.daten(fall.zeitraum, &laenge));
    EXPECT_EQ(erwartet->datenLaenge, laenge);

    // Each of the two operations writes its own line.
    std::vector<std::string> zeilen;
    // Without an expected line the vector stays empty, which demands silence for that period.
    if (fall.zeile != nullptr) zeilen = {fall.zeile, fall.zeile};
    EXPECT_EQ(zeilen, mitschnitt.texte());
    for (const auto& zeile : mitschnitt.zeilen()) EXPECT_EQ(2, zeile.level);
  }
}

TEST(DruckvorlagenServiceTest, UnexpectedKindIsNotLoggedBelowLevelTwo) {
  Service service(58, 2011);
  {
    // With the capture at level 3 the message of level 2 is suppressed, while the choice of
    // template stays as it was.
    tavo::tools::LogMitschnitt mitschnitt({kKategorie}, 3);
    EXPECT_EQ("2011_58.xml", service.info(Veranlagungszeitraum(2011, "YYYY")).dateiname);
    EXPECT_TRUE(mitschnitt.zeilen().empty());
  }
  // Without any logger configured the answer is the same.
  EXPECT_FALSE(isErstesHalbjahr(Veranlagungszeitraum(2011, "YYYY")));
  // A month period returns from its own case and does not reach the logger at all.
  EXPECT_TRUE(isErstesHalbjahr(Veranlagungszeitraum("201106", "YYYYZZ")));
}

}  // namespace
}  // namespace intern
}  // namespace plausa
