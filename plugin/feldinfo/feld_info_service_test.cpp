/*
 * Checks the field-information service against the compiled-in tables, then the function that
 * copies a Kennzahl object into the host's record, and last the life of a service object. The
 * fixture's tests share the one service of the process and call it through the host's interface;
 * its queries are const, so the tests need no order among themselves. Output arguments are often
 * filled with marker values first, to tell "left untouched" from "overwritten". The last test
 * builds a service of its own, because the shared one is not destroyed while tests run.
 */
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>
#include <list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "feldinfo/feld_info_service_erweiterung_impl.h"
#include "feldinfo/kennzahl_tabelle_data.h"
#include "tavo/feld_format.h"
#include "tavo/label.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace feldinfo {
namespace {

using tavo::common::Formular;
using tavo::data::AuswahllistenInformation;
using tavo::data::KennzahlMetaInformation;
using tavo::tavoplugin::iface::IFeldInfoDatenService;

// A whole-year period: jahr(2012) has the value "2012" and the kind kJahr.
Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// The operations are called through the host's interface, as the host does.
class FeldInfoServiceTest : public ::testing::Test {
 protected:
  // The first fixture to be built also constructs the service and its tables; later ones get the
  // same object.
  FeldInfoServiceTest() : dienst_(getFeldInfoService()) {}

  // Here nr1 is the wanted Zeilenindex and nr2 the number of the form sheet. Only nr2 can make the
  // query fail; an unknown nr1 falls back to the first record found.
  bool meta(int ufa, int j, const std::string& name, int nr1, int nr2,
            KennzahlMetaInformation& info) {
    return dienst_.getKennzahlMetaInformation(Unterfallart(ufa), jahr(j),
                                              FeldSchluessel(0, name, nr1, nr2), info);
  }

  const IFeldInfoDatenService& dienst_;
};

TEST_F(FeldInfoServiceTest, OneLiveObjectPerProcess) {
  // The object is a static local of getFeldInfoService, so both calls return the same address.
  EXPECT_EQ(&getFeldInfoService(), &getFeldInfoService());
  EXPECT_TRUE(dienst_.isAlive());
}

TEST_F(FeldInfoServiceTest, MetaInformationOfAKennzahl) {
  KennzahlMetaInformation info;
  // Both numbers are passed as 0 and read as 1, which is why Zeilenindex and LfdNrVordruck are
  // expected to be 1 below.
  ASSERT_TRUE(meta(58, 2008, "35", 0, 0, info));
  EXPECT_EQ("35", info.getFeldName());
  EXPECT_EQ(2008, info.getVeranlagungszeitraum().getJahr());
  EXPECT_EQ("35", info.getKennzahl());
  EXPECT_EQ("1", info.getSachbereich());
  EXPECT_EQ("", info.getUntersachbereich());
  EXPECT_EQ("", info.getSonderDruck());
  EXPECT_EQ(1, info.getZeilenindex());
  EXPECT_EQ(1u, info.getLfdNrVordruck());
  EXPECT_FALSE(info.getHatFuehrende0());
  EXPECT_EQ(13, info.getMaxLaenge());
  EXPECT_EQ(1, info.getMaxMZI());
  EXPECT_EQ(KennzahlMetaInformation::kEingefLeer, info.getEingefKZ());
  EXPECT_EQ("", info.getVordruckName());  // left to the host
  const auto zahl =
      boost::dynamic_pointer_cast<const tavo::tavobasis::FeldFormatZahl>(info.getFormat());
  // The cast yields null if the field has another kind of format; the assertion stops the test
  // before the pointer is used.
  ASSERT_TRUE(zahl);
  EXPECT_EQ('N', zahl->getTyp());
  EXPECT_EQ(13, zahl->getLaenge());
  EXPECT_EQ("NurMinusVorzeichen", zahl->getVorzeichenregel());
  EXPECT_EQ(0, zahl->getNachkommastellen());
}

TEST_F(FeldInfoServiceTest, MetaInformationOfOtherFields) {
  KennzahlMetaInformation kz09;
  ASSERT_TRUE(meta(58, 2008, "09", 1, 1, kz09));
  // getKennzahlMetaInformation adds the zero after copying the record, and only to a text of
  // exactly one character.
  EXPECT_EQ("09", kz09.getKennzahl());  // stored as "9"
  EXPECT_TRUE(kz09.getHatFuehrende0());
  EXPECT_EQ(95, kz09.getMaxLaenge());
  const auto text =
      boost::dynamic_pointer_cast<const tavo::tavobasis::FeldFormatString>(kz09.getFormat());
  ASSERT_TRUE(text);
  EXPECT_EQ(95, text->getLaenge());
  EXPECT_EQ('C', text->getTyp());

  KennzahlMetaInformation ort;
  ASSERT_TRUE(meta(57, 2011, "BERATER_ORT", 0, 0, ort));
  EXPECT_EQ("", ort.getKennzahl());  // an empty Kennzahl gets no "0"
  EXPECT_EQ("", ort.getSachbereich());
  EXPECT_EQ(34, ort.getMaxLaenge());
  EXPECT_TRUE(ort.getHatFuehrende0());
}

// Sheet and row numbers are treated differently. As a sheet, -1 becomes the largest unsigned int,
// which no record serves, so nothing is found. As a row, -1 or 5 merely matches no Zeilenindex,
// and the first record of the field answers.
TEST_F(FeldInfoServiceTest, MetaInformationFoundOrNot) {
  const struct {
    int ufa, jahr;
    const char* name;
    int nr1, nr2;
    bool gefunden;
  } kFaelle[] = {
      {57, 2008, "35", 0, 0, true},  // the Unterfallart does not restrict it
      {59, 2008, "35", 1, 1, true},   {58, 2009, "21", 0, 0, false}, {58, 2010, "21", 0, 0, true},
      {58, 2008, "35", 0, 2, false},  // every record serves sheet 1 only
      {58, 2008, "35", 0, -1, false}, {58, 2008, "35", 5, 1, true},  // no row 5: the only record
      {58, 2008, "35", -1, 1, true},  {58, 2008, "99", 0, 0, false}, {58, 2008, "", 0, 0, false},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.jahr));
    KennzahlMetaInformation info;
    // A marker: a query that finds nothing must return before it writes to the caller's object, so
    // this name has to survive.
    info.setFeldName("vorher");
    EXPECT_EQ(f.gefunden, meta(f.ufa, f.jahr, f.name, f.nr1, f.nr2, info));
    EXPECT_EQ(f.gefunden ? f.name : "vorher", info.getFeldName());
  }
}

// 2014 is one year past the tables. The meta information and the selection lists come from the
// Kennzahl table, which throws for such a year; the form queries use the other two tables and
// simply find nothing.
TEST_F(FeldInfoServiceTest, UnsupportedYearRaisesOnlyInTheFirstTwoOperations) {
  KennzahlMetaInformation info;
  // Written out instead of EXPECT_THROW because the text of the exception is compared too.
  try {
    meta(58, 2014, "35", 1, 1, info);
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& fehler) {
    // The message is in ISO 8859-1: the umlaut is the single byte FC, not the two bytes of UTF-8.
    EXPECT_STREQ(
        "Jahr: 2014 wird nicht unterst\xFC"
        "tzt!",
        fehler.what());
  }
  std::list<AuswahllistenInformation> listen(1);
  EXPECT_THROW(dienst_.getAuswahllisten(Unterfallart(58), jahr(2014), "", listen),
               std::logic_error);
  // The one entry is still there because the exception came before the list was assigned.
  EXPECT_EQ(1u, listen.size());

  Formular vordruck;
  EXPECT_FALSE(dienst_.hatVordruck(Unterfallart(58), jahr(2014), "35"));
  EXPECT_TRUE(dienst_.getVordrucke(Unterfallart(57), jahr(2014)).empty());
  EXPECT_FALSE(dienst_.findeVordruck(Unterfallart(58), jahr(2014), "35", vordruck));
}

TEST_F(FeldInfoServiceTest, SelectionListsAreEmptyAndReplaceTheList) {
  // Two entries to begin with, so that an emptied list differs from one that was not touched.
  std::list<AuswahllistenInformation> listen(2);
  EXPECT_FALSE(dienst_.getAuswahllisten(Unterfallart(58), jahr(2011), "BERATER_PLZ", listen));
  EXPECT_TRUE(listen.empty());
  // Filled again, since the first call has emptied it; the empty name then asks for all fields of
  // the year.
  listen.resize(1);
  EXPECT_FALSE(dienst_.getAuswahllisten(Unterfallart(58), jahr(2011), "", listen));
  EXPECT_TRUE(listen.empty());
}

// Unlike the meta information, this answer depends on the kind as well as the year: 38 stands on a
// form of 57 but not of 58 in 2008, and 68 is on the form of 58 in 2011 but not in 2010.
TEST_F(FeldInfoServiceTest, TellsWhetherAFormHoldsTheField) {
  const struct {
    int ufa, jahr;
    const char* feld;
    bool erwartet;
  } kFaelle[] = {
      {58, 2008, "38", false}, {57, 2008, "38", true},          {58, 2008, "09", true},
      {57, 2011, "68", false}, {58, 2011, "68", true},          {58, 2010, "68", false},
      {59, 2008, "09", false}, {57, 2013, "SATZ_4_LFNR", true}, {58, 2008, "", false},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.feld) + " " + std::to_string(f.ufa) + "/" + std::to_string(f.jahr));
    EXPECT_EQ(f.erwartet, dienst_.hatVordruck(Unterfallart(f.ufa), jahr(f.jahr), f.feld));
  }
}

TEST_F(FeldInfoServiceTest, ListsTheFormsOfKindAndYear) {
  const std::list<Formular> vordrucke = dienst_.getVordrucke(Unterfallart(58), jahr(2012));
  ASSERT_EQ(1u, vordrucke.size());
  const Formular& f = vordrucke.front();
  EXPECT_EQ("USt1A", f.getVordruckName());
  EXPECT_EQ(58001u, f.getSortId());
  EXPECT_EQ(58, f.getUnterfallart().getCode());
  EXPECT_EQ("2012", f.getVeranlagungszeitraum().getWert());
  EXPECT_EQ(Veranlagungszeitraum::kJahr, f.getVeranlagungszeitraum().getArt());
  // getVordrucke passes 1 and 0 as fixed values; it does not read them from the form.
  EXPECT_EQ(1, f.getZusatzwert1());
  EXPECT_EQ(0, f.getZusatzwert2());
  EXPECT_TRUE(dienst_.getVordrucke(Unterfallart(57), jahr(2014)).empty());
  EXPECT_TRUE(dienst_.getVordrucke(Unterfallart(59), jahr(2010)).empty());
}

TEST_F(FeldInfoServiceTest, FindsTheFormOfAField) {
  Formular vordruck;
  // This field stands on forms of both kinds in 2010. The search goes through the rows of the name
  // and takes the form whose Unterfallart matches: USt1H for 57 here, USt1A for 58 below.
  ASSERT_TRUE(dienst_.findeVordruck(Unterfallart(57), jahr(2010), "BERATER_ORT", vordruck));
  EXPECT_EQ("USt1H", vordruck.getVordruckName());
  EXPECT_EQ(57001u, vordruck.getSortId());
  EXPECT_EQ(57, vordruck.getUnterfallart().getCode());
  EXPECT_EQ("2010", vordruck.getVeranlagungszeitraum().getWert());
  EXPECT_EQ(2010, vordruck.getVeranlagungszeitraum().getJahr());
  // Here the two values come from the form's own Zusatzwert members, unlike in getVordrucke.
  EXPECT_EQ(1, vordruck.getZusatzwert1());
  EXPECT_EQ(0, vordruck.getZusatzwert2());

  // The same object is passed again, which shows that a hit replaces the earlier form.
  ASSERT_TRUE(dienst_.findeVordruck(Unterfallart(58), jahr(2010), "BERATER_ORT", vordruck));
  EXPECT_EQ("USt1A", vordruck.getVordruckName());

  // Values that differ from the forms found above, so a partly written result would be noticed.
  const Formular vorher(jahr(1999), Unterfallart(1), "vorher", 1, 2, 3);
  vordruck = vorher;
  EXPECT_FALSE(dienst_.findeVordruck(Unterfallart(58), jahr(2010), "38", vordruck));
  EXPECT_FALSE(dienst_.findeVordruck(Unterfallart(57), jahr(2010), "XX", vordruck));
  EXPECT_EQ("vorher", vordruck.getVordruckName());  // untouched
  EXPECT_EQ(1u, vordruck.getSortId());
}

TEST_F(FeldInfoServiceTest, LabelsKindAndPeriod) {
  EXPECT_EQ(tavo::data::getLabel("58", "2011"),
            dienst_.getBezeichnung(Unterfallart(58), jahr(2011)));
  // The label is made from the texts of kind and period, so a kind given as a word and a period
  // finer than a year pass through unchanged.
  EXPECT_EQ(
      tavo::data::getLabel("Sonder", "201103"),
      dienst_.getBezeichnung(Unterfallart("Sonder"), Veranlagungszeitraum("201103", "YYYYZZ")));
}

// What the host is told of a Kennzahl object, member by member.
TEST(FuelleMetaInformationTest, CopiesEveryMember) {
  KennzahlMetaInformation info;
  // The values differ from one another, so two swapped members would show. MaxLaenge and MaxMZI
  // are held as text and converted on the way: "34" becomes 34 and "2" becomes 2.
  fuelleMetaInformation(info, FeldKennzahl(jahr(2009), "BERATER_ORT", 3, 7, "sb", "usb", "kz",
                                           FeldKennzahl::FormatPtr(), true, "sd", "34", "P", "2"));
  EXPECT_EQ("BERATER_ORT", info.getFeldName());
  EXPECT_EQ(2009, info.getVeranlagungszeitraum().getJahr());
  EXPECT_EQ(3, info.getZeilenindex());
  EXPECT_EQ(7u, info.getLfdNrVordruck());
  EXPECT_EQ("sb", info.getSachbereich());
  EXPECT_EQ("usb", info.getUntersachbereich());
  EXPECT_EQ("kz", info.getKennzahl());
  EXPECT_TRUE(info.getHatFuehrende0());
  EXPECT_EQ("sd", info.getSonderDruck());
  EXPECT_EQ(34, info.getMaxLaenge());
  EXPECT_EQ(KennzahlMetaInformation::kEingefP, info.getEingefKZ());
  EXPECT_EQ(2, info.getMaxMZI());
}

// The host's codes for the EingefKZ letters; a Kennzahl without a letter the
// host knows, or without a format, leaves the host's value.
TEST(FuelleMetaInformationTest, MapsEingefKZAndCopiesTheFormat) {
  // The last three cases have no code and must leave the preset -7. The lower-case "p" is among
  // them because fuelleMetaInformation takes the letter as it is; upper-casing happens only on the
  // path that reads the table records directly.
  const struct {
    const char* eingefKZ;
    int code;
  } kFaelle[] = {{" ", 0}, {"P", 1}, {"J", 2}, {"E", 3}, {"S", 4}, {"X", -7}, {"", -7}, {"p", -7}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.eingefKZ);
    KennzahlMetaInformation info;
    // -7 is none of the codes 0 to 4, so it can remain only if the setter was not called.
    info.setEingefKZ(-7);
    fuelleMetaInformation(
        info, FeldKennzahl(jahr(2011), "F", 1, 1, "", "", "", FeldKennzahl::FormatPtr(), false, "",
                           "", f.eingefKZ, "x"));
    EXPECT_EQ(f.code, info.getEingefKZ());
    EXPECT_EQ(0, info.getMaxLaenge());  // atoi of the empty text
    // The text "x" begins with no digit, which atoi also turns into 0.
    EXPECT_EQ(0, info.getMaxMZI());
  }

  KennzahlMetaInformation info;
  const boost::shared_ptr<const tavo::tavoplugin::iface::IFeldFormat> hostFormat(
      new tavo::tavobasis::FeldFormatJa("j", 'H'));
  info.setFormat(hostFormat);
  fuelleMetaInformation(info, FeldKennzahl(jahr(2011), "F", 1, 1, "", "", "",
                                           FeldKennzahl::FormatPtr(), false, "", "12", " ", "3"));
  // Compares the pointers: the host must still hold the very object it was given.
  EXPECT_EQ(hostFormat, info.getFormat());  // no format: not set
  EXPECT_EQ(12, info.getMaxLaenge());
  EXPECT_EQ(3, info.getMaxMZI());

  // Watches the Kennzahl's format without keeping it alive.
  boost::weak_ptr<const tavo::tavoplugin::iface::IFeldFormat> unseres;
  {
    const FeldKennzahl k(jahr(2011), "F", 1, 1, "", "", "",
                         FeldKennzahl::FormatPtr(new tavo::tavobasis::FeldFormatJa("1", 'J')),
                         false, "", "1", " ", "1");
    unseres = k.getFormat();
    fuelleMetaInformation(info, k);
  }
  // The Kennzahl went out of scope with the block above. Had the host kept a share of its format
  // instead of a copy, the object would still be alive.
  EXPECT_TRUE(unseres.expired());  // the host holds its own copy
  ASSERT_TRUE(info.getFormat());
  // The host's earlier format was of type 'H', so 'J' shows that it was replaced.
  EXPECT_EQ('J', info.getFormat()->getTyp());
}

// Every field of every year answers from its record, whichever row number
// is asked (each field has one record, of row 1), and none serves a second
// form sheet.
TEST_F(FeldInfoServiceTest, EveryFieldAnswersFromItsRecord) {
  // The expected values are read from the raw records, so this test follows the data when a table
  // changes. What it fixes is the conversion, along with the rules that each field serves row 1 of
  // sheet 1, has MaxMZI 1 and carries a blank EingefKZ.
  for (std::size_t j = 0; j < kKennzahlJahreAnzahl; ++j) {
    const int jahrDaten = kKennzahlJahre[j].jahr;
    // Only the first block of each year is walked.
    const KennzahlBlockDataContainer& block = *kKennzahlJahre[j].blocks[0];
    for (std::size_t i = 0; i < block.anzahl; ++i) {
      const KennzahlDataContainer& r = *block.kennzahlen[i];
      const std::string name = r.feldName;
      SCOPED_TRACE(std::to_string(jahrDaten) + " " + name);
      const std::string kennzahl = r.kennzahl;
      // Zeilenindex and sheet: 0 and 0 are read as 1 and 1, and row 4 does not exist, so it falls
      // back to the record of row 1.
      for (const auto& nr : {std::make_pair(0, 0), std::make_pair(1, 1), std::make_pair(4, 1)}) {
        KennzahlMetaInformation info;
        ASSERT_TRUE(meta(58, jahrDaten, name, nr.first, nr.second, info));
        EXPECT_EQ(name, info.getFeldName());
        EXPECT_EQ(jahrDaten, info.getVeranlagungszeitraum().getJahr());
        // A stored "9" is expected as "09", while empty and longer texts stay as they are.
        EXPECT_EQ(kennzahl.size() == 1 ? "0" + kennzahl : kennzahl, info.getKennzahl());
        EXPECT_EQ(r.sachbereich, info.getSachbereich());
        EXPECT_EQ(1, info.getZeilenindex());
        EXPECT_EQ(1u, info.getLfdNrVordruck());
        EXPECT_EQ(r.hatFuehrende0 == 1, info.getHatFuehrende0());
        // std::stoi throws where atoi would give 0, so a record whose length is not a number fails
        // the test.
        EXPECT_EQ(std::stoi(r.maxLaenge), info.getMaxLaenge());
        EXPECT_EQ(1, info.getMaxMZI());
        EXPECT_EQ(KennzahlMetaInformation::kEingefLeer, info.getEingefKZ());
        ASSERT_TRUE(info.getFormat());
        EXPECT_EQ(r.feldtyp, info.getFormat()->getTyp());
        // At most one of the two casts succeeds; a field with another kind of format skips both
        // length checks. The pointers are borrowed from the format that info holds.
        const auto* zahl =
            dynamic_cast<const tavo::tavobasis::FeldFormatZahl*>(info.getFormat().get());
        const auto* text =
            dynamic_cast<const tavo::tavobasis::FeldFormatString*>(info.getFormat().get());
        if (zahl != nullptr) {
          EXPECT_EQ(info.getMaxLaenge(), zahl->getLaenge());
        }
        if (text != nullptr) {
          EXPECT_EQ(info.getMaxLaenge(), text->getLaenge());
        }
      }
      KennzahlMetaInformation zweitesBlatt;
      // Sheet 2 is refused even though row 1 exists, because the sheet number is never replaced by
      // another.
      EXPECT_FALSE(meta(58, jahrDaten, name, 1, 2, zweitesBlatt));
    }
  }
}

// The bases first, then the tables in the order of their members; the
// destruction in reverse.
TEST(FeldInfoServiceLebenTest, BuildsAndDropsItsTablesInOrder) {
  // Declared outside the block, because the lines are compared after the capture has ended.
  std::vector<std::string> zeilen;
  {
    // Must be in place before the service is built, or the constructor lines would be missed.
    tavo::tools::LogMitschnitt mitschnitt({"tavodata.tavo.master.data.impl.FeldTabelle",
                                           "tavodata.tavo.master.data.impl.FormularTabelle",
                                           "tavodata.tavo.master.data.impl.KennzahlTabelle"});
    { const FeldInfoServiceErweiterungImpl dienst; }
    for (const std::string& zeile : mitschnitt.texte()) {
      // "struktor" is common to Konstruktor and Destruktor; other trace lines of the three
      // categories are dropped.
      if (zeile.find("struktor") != std::string::npos) zeilen.push_back(zeile);
    }
  }
  // KennzahlTabelle appears twice because the base class holds one for the selection lists and the
  // service another for the meta information. Members are built in the order of their declaration,
  // so reordering them in the header changes this list. "Einsteig" in the destructor lines is the
  // logged spelling and must stay as it is.
  const std::vector<std::string> erwartet = {
      "Konstruktor Einstieg >>KennzahlTabelle()<< {{",
      "}} Konstruktor Ausstieg >>KennzahlTabelle()<<",
      "Konstruktor Einstieg >>FeldTabelle()<< {{",
      "}} Konstruktor Ausstieg >>FeldTabelle()<<",
      "Konstruktor Einstieg >>KennzahlTabelle()<< {{",
      "}} Konstruktor Ausstieg >>KennzahlTabelle()<<",
      "Konstruktor Einstieg >>FormularTabelle()<< {{",
      "}} Konstruktor Ausstieg >>FormularTabelle()<<",
      "Destruktor Einsteig >>FormularTabelle()<< {{",
      "}} Destruktor Ausstieg >>FormularTabelle()<<",
      "Destruktor Einsteig >>KennzahlTabelle()<< {{",
      "}} Destruktor Ausstieg >>KennzahlTabelle()<<",
      "Destruktor Einsteig >>FeldTabelle()<< {{",
      "}} Destruktor Ausstieg >>FeldTabelle()<<",
      "Destruktor Einsteig >>KennzahlTabelle()<< {{",
      "}} Destruktor Ausstieg >>KennzahlTabelle()<<",
  };
  EXPECT_EQ(erwartet, zeilen);
}

}  // namespace
}  // namespace feldinfo
}  // namespace plausa
