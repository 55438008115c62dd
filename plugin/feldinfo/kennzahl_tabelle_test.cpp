/*
 * Checks the table of tax fields at two levels: the compiled-in records of 2008 to 2013, and a
 * small hand-made data set whose two blocks show how a form-sheet number picks its records. The
 * first fixture uses the default table; the second builds formats, records, blocks and a year as
 * its own members and hands the table pointers to them, so those members must be complete before
 * the table is built. Queries are checked by their results, by the formats they carry and by the
 * trace lines recorded while they run. Since a table makes its format templates in its
 * constructor, a test that changes a record's format builds a new table afterwards.
 */
#include "feldinfo/kennzahl_tabelle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "feldinfo/kennzahl_tabelle_data.h"
#include "tavo/feld_format.h"
#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace plausa {
namespace {

using tavo::tavobasis::FeldFormatEnumeration;
using tavo::tavobasis::FeldFormatJa;
using tavo::tavobasis::FeldFormatJaNein;
using tavo::tavobasis::FeldFormatString;
using tavo::tavobasis::FeldFormatZahl;

// "Äpfel" in ISO 8859-15.
constexpr char kAepfel[] =
    "\xC4"
    "pfel";

// The log category handed to each recording below. The expected lines are found only if the table
// writes under exactly this name.
const char kKategorie[] = "tavodata.tavo.master.data.impl.KennzahlTabelle";

Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// Runs against the compiled-in records, so the expected counts and samples in its tests have to
// follow when that data is generated anew.
class KennzahlTabelleTest : public ::testing::Test {
 protected:
  std::vector<FeldKennzahl> finde(int j, unsigned long lfdNr, const std::string& feld) {
    return tabelle_.findAllByJahrFeldLfdNrVordruck(jahr(j), lfdNr, feld);
  }
  KennzahlTabelle tabelle_;
};

TEST_F(KennzahlTabelleTest, HoldsOneSortedBlockPerYear) {
  // One count per year, indexed like kKennzahlJahre: 100 belongs to 2008, 103 to 2010 and 106 to
  // 2011, 2012 and 2013. A further year needs an entry here as well as a new total in the next
  // line.
  const std::size_t kAnzahl[] = {100, 100, 103, 106, 106, 106};
  ASSERT_EQ(6u, kKennzahlJahreAnzahl);
  for (std::size_t j = 0; j < kKennzahlJahreAnzahl; ++j) {
    const KennzahlJahrDataContainer& daten = kKennzahlJahre[j];
    SCOPED_TRACE(daten.jahr);
    EXPECT_EQ(2008 + static_cast<int>(j), daten.jahr);
    EXPECT_EQ(std::to_string(daten.jahr), daten.jahrText);
    // A fatal check, because blocks[0] is read right after it; the other checks let the loop go on
    // to report more differences.
    ASSERT_EQ(1u, daten.anzahlBlocks);
    const KennzahlBlockDataContainer& block = *daten.blocks[0];
    EXPECT_EQ(std::to_string(daten.jahr) + "_00001", block.name);
    EXPECT_EQ(1, block.lfnr);
    EXPECT_EQ(kAnzahl[j], block.anzahl);
    for (std::size_t i = 1; i < block.anzahl; ++i) {
      // The look-up halves the block, so a record out of order could be missed. Strictly less also
      // rules out two records of the same name within a year, which is why a hit in the
      // compiled-in data is a single record.
      EXPECT_LT(std::strcmp(block.kennzahlen[i - 1]->feldName, block.kennzahlen[i]->feldName), 0);
    }
  }
}

// What every record shares, and what tells Kennzahlen from address fields.
TEST_F(KennzahlTabelleTest, RecordsShareTheirCommonValues) {
  // The selection object of the very first record is the yardstick: the loop compares addresses,
  // so every record of every year must point to this one object with no texts.
  const AuswahlDataContainer* auswahl = kKennzahlJahre[0].blocks[0]->kennzahlen[0]->auswahl;
  ASSERT_NE(nullptr, auswahl);
  EXPECT_EQ(0, auswahl->anzahl);
  for (std::size_t j = 0; j < kKennzahlJahreAnzahl; ++j) {
    const KennzahlBlockDataContainer& block = *kKennzahlJahre[j].blocks[0];
    for (std::size_t i = 0; i < block.anzahl; ++i) {
      const KennzahlDataContainer& r = *block.kennzahlen[i];
      SCOPED_TRACE(r.feldName);
      const std::string name = r.feldName;
      // Two characters starting with a digit mark a Kennzahl: "09" is one, with sachbereich "1"
      // and the number text "9" (stoi drops the zero), while "BERATER_ORT" has both texts empty.
      // The cast is needed because isdigit is undefined for negative char values.
      const bool kennzahl = name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[0]));
      EXPECT_EQ(1, r.zeilenindex);
      EXPECT_STREQ(kennzahl ? "1" : "", r.sachbereich);
      EXPECT_EQ(kennzahl ? std::to_string(std::stoi(name)) : "", r.kennzahl);
      EXPECT_STREQ("", r.untersachbereich);
      EXPECT_STREQ("", r.sonderDruck);
      EXPECT_EQ(' ', r.eingefKZ);
      EXPECT_STREQ("1", r.maxMZI);
      EXPECT_EQ(1u, r.maxLfNr);
      EXPECT_EQ(auswahl, r.auswahl);
      ASSERT_NE(nullptr, r.format);
      // Type 11 is the type whose fields yield selection lists. Its absence here is what makes the
      // list queries on the compiled-in years come back empty.
      EXPECT_NE(11, r.format->typ);
    }
  }
}

// One sample of each group of records, through the query and its formats.
TEST_F(KennzahlTabelleTest, BuildsTheRecordsWithTheirFormats) {
  // The meaning of `text` depends on `klasse`: the sign rule for a number, the pattern for a
  // string, the yes value for a yes field. `laenge` and `nachkomma` are compared only where the
  // class has them, so the 0 as length of "29" is not checked.
  const struct {
    int jahr;
    const char* feld;
    char typ;
    bool fuehrende0;
    const char* maxLaenge;
    const char* klasse;
    int laenge;
    const char* text;  // sign rule, pattern or yes value
    int nachkomma;
  } kFaelle[] = {
      {2008, "09", 'C', true, "95", "FeldFormatString", 95, "", 0},
      {2008, "29", 'J', false, "1", "FeldFormatJa", 0, "1", 0},
      {2008, "35", 'N', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen", 0},
      {2010, "21", 'N', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen", 0},
      {2011, "78", 'N', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen", 0},
      {2008, "83", 'P', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen", 2},
      {2011, "79", 'P', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen", 2},
      {2013, "38", 'U', false, "13", "FeldFormatZahl", 13, "OhneVorzeichen", 0},
      {2009, "39", '%', false, "13", "FeldFormatZahl", 13, "OhneVorzeichen", 2},
      {2008, "EDS_TYP", 'U', false, "1", "FeldFormatZahl", 1, "OhneVorzeichen", 0},
      {2008, "SATZ_4_AZ_JAHR", 'N', false, "4", "FeldFormatZahl", 4, "NurMinusVorzeichen", 0},
      {2008, "SATZ_4_AZ_ZEITRAUM", 'N', false, "2", "FeldFormatZahl", 2, "NurMinusVorzeichen", 0},
      {2008, "SATZ_4_LFNR", 'N', false, "6", "FeldFormatZahl", 6, "NurMinusVorzeichen", 0},
      {2008, "SATZ_4_STEUERNUMMER", 'N', false, "13", "FeldFormatZahl", 13, "NurMinusVorzeichen",
       0},
      {2012, "UNTERNEHMER_GROSSKUNDEN_PLZ", 'O', true, "5", "FeldFormatString", 5, "\\d+", 0},
      {2008, "BERATER_HAUSNUMMER", 'O', true, "9", "FeldFormatString", 9, "\\d+", 0},
      {2008, "EDS_TYP_VERSION", 'C', true, "6", "FeldFormatString", 6, "", 0},
      {2008, "DATENLIEFERANT_PLZ", 'C', true, "12", "FeldFormatString", 12, "", 0},
      {2008, "BERATER_BEZEICHNUNG", 'C', true, "20", "FeldFormatString", 20, "", 0},
      {2008, "UNTERNEHMER_BEZEICHNUNG", 'C', true, "50", "FeldFormatString", 50, "", 0},
      {2008, "BERATER_ORT", 'C', true, "34", "FeldFormatString", 34, "", 0},
      {2008, "MANDANT_NUMMER", 'C', true, "60", "FeldFormatString", 60, "", 0},
      {2013, "DATENLIEFERANT_EMAIL", 'C', true, "70", "FeldFormatString", 70, "", 0},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.feld);
    const std::vector<FeldKennzahl> treffer = finde(f.jahr, 1, f.feld);
    // Fatal, since treffer[0] is read next; an empty answer would otherwise be read out of bounds.
    ASSERT_EQ(1u, treffer.size());
    const FeldKennzahl& k = treffer[0];
    EXPECT_EQ(f.feld, k.getFeldName());
    EXPECT_EQ(f.jahr, k.getVeranlagungszeitraum().getJahr());
    EXPECT_EQ(1u, k.getLfdNrVordruck());
    EXPECT_EQ(f.fuehrende0, k.getHatFuehrende0());
    EXPECT_EQ(f.maxLaenge, k.getMaxLaenge());
    EXPECT_EQ(" ", k.getEingefKZ());
    ASSERT_TRUE(k.getFormat());
    EXPECT_EQ(f.typ, k.getFormat()->getTyp());
    EXPECT_STREQ(f.klasse, k.getFormat()->getKlasse());
    // The class name was compared just before, so this chain only chooses which getters can be
    // asked. A class that none of the branches knows would pass through without further checks, so
    // a sample with a new class needs its own branch.
    if (const auto* zahl = dynamic_cast<const FeldFormatZahl*>(k.getFormat().get())) {
      EXPECT_EQ(f.laenge, zahl->getLaenge());
      EXPECT_EQ(f.text, zahl->getVorzeichenregel());
      EXPECT_EQ(f.nachkomma, zahl->getNachkommastellen());
      EXPECT_EQ(-1, zahl->getZusatzzahl1());
      EXPECT_EQ(-1, zahl->getZusatzzahl2());
      EXPECT_EQ('Y', zahl->getKennzeichen1());
      EXPECT_EQ('N', zahl->getKennzeichen2());
    } else if (const auto* text = dynamic_cast<const FeldFormatString*>(k.getFormat().get())) {
      EXPECT_EQ(f.laenge, text->getLaenge());
      EXPECT_EQ(f.text, text->getMuster());
    } else if (const auto* ja = dynamic_cast<const FeldFormatJa*>(k.getFormat().get())) {
      EXPECT_EQ(f.text, ja->getJaWert());
    }
  }
  // "09" keeps its zero in the field name but not in its Kennzahl "9". With at(0) an empty answer
  // ends the test with an exception instead of an invalid read.
  const FeldKennzahl kz09 = finde(2008, 1, "09").at(0);
  EXPECT_EQ("9", kz09.getKennzahl());
  EXPECT_EQ("1", kz09.getSachbereich());
  EXPECT_EQ("", finde(2008, 1, "BERATER_ORT").at(0).getKennzahl());
}

// Names must match in full and in case: "3", "35 " and "berater_ort" find nothing. The empty name
// finds nothing either, unlike in findAuswahllistenByJahrFeld, where it stands for all fields.
// Sheets 0 and 2 are both refused because the compiled-in records serve sheet 1 only (maxLfNr 1),
// and 40 letters are longer than a stored name can be (31).
TEST_F(KennzahlTabelleTest, FindsOnlyWhatTheYearAndSheetHave) {
  const struct {
    int jahr;
    unsigned long lfdNr;
    std::string feld;
    std::size_t anzahl;
  } kFaelle[] = {
      {2009, 1, "21", 0},
      {2010, 1, "21", 1},
      {2010, 1, "68", 0},
      {2011, 1, "68", 1},
      {2008, 0, "35", 0},
      {2008, 2, "35", 0},
      {2008, 1, "", 0},
      {2008, 1, "3", 0},
      {2008, 1, "35 ", 0},
      {2008, 1, "berater_ort", 0},
      {2008, 1, std::string(40, 'A'), 0},
      {2008, 1, std::string("35\0", 3), 0},  // no match through an embedded zero
      {2008, 1, "UNTERNEHMER_ANSCHRIFTEN_ZUSATZ", 1},
      {2013, 1, "UNTERNEHMER_VORNAME", 1},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.feld);
    EXPECT_EQ(f.anzahl, finde(f.jahr, f.lfdNr, f.feld).size());
  }
}

TEST_F(KennzahlTabelleTest, RefusesUnsupportedYears) {
  // The years directly after and before the supported range, so an error by one at either end
  // shows up.
  for (int j : {2014, 2007}) {
    try {
      finde(j, 1, "35");
      ADD_FAILURE() << "no exception for " << j;
    } catch (const std::logic_error& fehler) {
      EXPECT_EQ("Jahr: " + std::to_string(j) +
                    " wird nicht unterst\xFC"
                    "tzt!",
                fehler.what());
    }
    // The year is checked whether or not a field name is given: an unsupported year must throw and
    // not pass as an empty list.
    EXPECT_THROW(tabelle_.findAuswahllistenByJahrFeld(jahr(j), ""), std::logic_error);
    EXPECT_THROW(tabelle_.findAuswahllistenByJahrFeld(jahr(j), "BERATER_PLZ"), std::logic_error);
  }
}

TEST_F(KennzahlTabelleTest, CompiledInFieldsHaveNoSelectionLists) {
  EXPECT_TRUE(tabelle_.findAuswahllistenByJahrFeld(jahr(2011), "").empty());
  EXPECT_TRUE(tabelle_.findAuswahllistenByJahrFeld(jahr(2011), "BERATER_PLZ").empty());
  // An unknown field name in a supported year is no error; the answer is just empty.
  EXPECT_TRUE(tabelle_.findAuswahllistenByJahrFeld(jahr(2011), "XX").empty());
}

// A small data set with a second block, to show the look-up across blocks.
class KennzahlBloeckeTest : public ::testing::Test {
 protected:
  // Builds a record whose remaining texts are empty and numbers zero through the value
  // initialisation. `name` must fit feldName with its zero, at most 31 characters. The record
  // keeps only the pointer `format`, so that object must outlive it, and a later change to it
  // shows through the record.
  static KennzahlDataContainer record(const char* name, std::int32_t zeile, std::uint32_t maxLfNr,
                                      const FeldFormatDataContainer* format) {
    KennzahlDataContainer r{};
    std::strcpy(r.feldName, name);
    r.zeilenindex = zeile;
    std::strcpy(r.maxLaenge, "13");
    // The lower-case letters and the 2 are values the compiled-in data does not have;
    // BuildsKennzahlenFromRecords uses them to show which are converted: 'p' becomes "P", 'n'
    // stays, and 2 counts as false.
    r.feldtyp = 'n';
    r.eingefKZ = 'p';
    r.hatFuehrende0 = 2;
    r.maxLfNr = maxLfNr;
    r.format = format;
    r.auswahl = &auswahl_;
    return r;
  }

  // Members are initialised in the order of their declaration, and each step takes addresses from
  // earlier ones: formats, records, lists, blocks, the year, then the table. The counts 4, 2, 2
  // and 1 must match the arrays they describe, as nothing else bounds them.
  KennzahlBloeckeTest()
      : zahl_{3, 13, "", "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', "", "", "", ""},
        liste_{11, 20, "", "", 0, 0, 0, 7, 7, "", "", "", ""},
        unbekannt_{12, 1, "", "", 0, 0, 0, 7, 7, "", "", "", ""},
        a35_(record("35", 1, 3, &zahl_)),
        a36_(record("36", 1, 1, &zahl_)),
        aLand_(record("LAND", 1, 1, &liste_)),
        aLand2_(record("LAND", 2, 1, &liste_)),
        b35_(record("35", 2, 1, &zahl_)),
        b36_(record("36", 1, 1, &zahl_)),
        listeA_{&a35_, &a36_, &aLand_, &aLand2_},
        listeB_{&b35_, &b36_},
        blockA_{"2008_00001", 1, 4, listeA_},
        blockB_{"2008_00002", 2, 2, listeB_},
        bloecke_{&blockA_, &blockB_},
        jahr_{"2008", 2008, 2, bloecke_},
        tabelle_(&jahr_, 1) {}

  std::vector<FeldKennzahl> finde(unsigned long lfdNr, const std::string& feld) const {
    return tabelle_.findAllByJahrFeldLfdNrVordruck(jahr(2008), lfdNr, feld);
  }

  // Listed out of order, so that the sorted result in SelectionListsOfTypeElevenFields cannot come
  // from simply copying the array.
  static constexpr const char* kWerte[] = {"Zebra", kAepfel, "Apfel"};
  static const AuswahlDataContainer auswahl_;
  FeldFormatDataContainer zahl_, liste_, unbekannt_;
  KennzahlDataContainer a35_, a36_, aLand_, aLand2_, b35_, b36_;
  const KennzahlDataContainer* listeA_[4];
  const KennzahlDataContainer* listeB_[2];
  KennzahlBlockDataContainer blockA_, blockB_;
  const KennzahlBlockDataContainer* bloecke_[2];
  KennzahlJahrDataContainer jahr_;
  // Has to stay the last member: its constructor reads all the data above, and being destroyed
  // first it never outlives what it points to.
  KennzahlTabelle tabelle_;
};

const AuswahlDataContainer KennzahlBloeckeTest::auswahl_ = {3, KennzahlBloeckeTest::kWerte};

TEST_F(KennzahlBloeckeTest, ABlockOfTheExactNumberReplacesTheGeneralOne) {
  const std::vector<FeldKennzahl> eins = finde(1, "35");
  ASSERT_EQ(1u, eins.size());
  EXPECT_EQ(1, eins[0].getZeilenindex());  // the general block only

  // Sheet 2 first takes a35_ from the general block, as its maxLfNr of 3 allows, and then meets
  // block B, whose number is exactly 2. That drops a35_ and leaves b35_ with row 2 as the only
  // record.
  const std::vector<FeldKennzahl> zwei = finde(2, "35");
  ASSERT_EQ(1u, zwei.size());
  EXPECT_EQ(2, zwei[0].getZeilenindex());  // block 2 replaced the general record
  EXPECT_EQ(2u, zwei[0].getLfdNrVordruck());

  const std::vector<FeldKennzahl> drei = finde(3, "35");
  ASSERT_EQ(1u, drei.size());
  EXPECT_EQ(1, drei[0].getZeilenindex());  // up to maxLfNr the general block serves
  EXPECT_EQ(3u, drei[0].getLfdNrVordruck());

  EXPECT_TRUE(finde(4, "35").empty());  // beyond maxLfNr: stop
  EXPECT_TRUE(finde(0, "35").empty());
  // A stop leaves both loops: block 2's own record of "36" is not reached.
  EXPECT_TRUE(finde(2, "36").empty());
  EXPECT_EQ(2u, finde(1, "LAND").size());  // equal names in block order
}

TEST_F(KennzahlBloeckeTest, BuildsKennzahlenFromRecords) {
  // Sheet 7 lies beyond a35_'s maxLfNr of 3. The conversion takes over the number it is given;
  // whether a record serves a sheet is decided by the look-up alone.
  const FeldKennzahl k = tabelle_.createKennzahlFromStruct(a35_, jahr(2008), 7);
  EXPECT_EQ("P", k.getEingefKZ());     // upper-cased
  EXPECT_FALSE(k.getHatFuehrende0());  // only 1 means true
  EXPECT_EQ(7u, k.getLfdNrVordruck());
  EXPECT_EQ("13", k.getMaxLaenge());
  EXPECT_EQ('n', k.getFormat()->getTyp());  // the letter as stored
}

TEST_F(KennzahlBloeckeTest, SelectionListsOfTypeElevenFields) {
  const auto alle = tabelle_.findAuswahllistenByJahrFeld(jahr(2008), "");
  // aLand_ and aLand2_ give one list each, although they share the name; equal names are not
  // merged.
  ASSERT_EQ(2u, alle.size());
  EXPECT_EQ("LAND", alle.front().getFeldName());
  // The order is not that of the bytes: the first letter of kAepfel is 0xC4, above 'Z' (0x5A), so
  // plain byte order would put it last instead of between the other two.
  const std::vector<std::string> erwartet = {"Apfel", kAepfel, "Zebra"};
  const auto& werte = alle.front().getEnumerationSet();
  EXPECT_EQ(erwartet, std::vector<std::string>(werte.begin(), werte.end()));

  EXPECT_EQ(1u, tabelle_.findAuswahllistenByJahrFeld(jahr(2008), "LAND").size());
  // a35_ points to the same three texts as the LAND records, but its format is of type 3. The
  // format type decides whether a field has a list, not the presence of texts.
  EXPECT_TRUE(tabelle_.findAuswahllistenByJahrFeld(jahr(2008), "35").empty());
  // 2009 is a year the compiled-in data supports, but it would be the second entry here and this
  // data set holds one. The table must respect the number of years it was given.
  EXPECT_THROW(tabelle_.findAuswahllistenByJahrFeld(jahr(2009), "LAND"), std::logic_error);
}

TEST_F(KennzahlBloeckeTest, BuildsEveryFormatTypeAndLogsUnknownOnes) {
  // Entry typ - 1 belongs to type code typ. Type 11 yields a FeldFormatString just as type 8 does.
  const std::vector<std::string> erwartet = {
      "FeldFormatDatum",       "FeldFormatDatumBereich", "FeldFormatZahl",
      "FeldFormatGeldMitCent", "FeldFormatGeldOhneCent", "FeldFormatJa",
      "FeldFormatJaNein",      "FeldFormatString",       "FeldFormatVordefiniert",
      "FeldFormatEnumeration", "FeldFormatString"};
  // Not const, because the loop changes `typ` between calls. The record `r` points to this object,
  // and each call of createFeldFormatFromStruct reads it anew.
  FeldFormatDataContainer format{
      0, 8, "\\d+", "OhneVorzeichen", 2, 5, 6, 'a', 'b', "TT.MM.JJJJ", "vor", "ja", "nein"};
  KennzahlDataContainer r = record("XY", 1, 1, &format);
  std::vector<std::string> zeilen;
  {
    tavo::tools::LogMitschnitt mitschnitt({kKategorie});
    // Built after the recording starts, so its two constructor lines are caught. Making the
    // templates of its six records adds no format lines, or the count below would be higher.
    const KennzahlTabelle protokollierend(&jahr_, 1);
    for (int typ = 1; typ <= 11; ++typ) {
      SCOPED_TRACE(typ);
      format.typ = typ;
      const FeldKennzahl::FormatPtr f = protokollierend.createFeldFormatFromStruct(r);
      ASSERT_TRUE(f);
      EXPECT_EQ(erwartet[typ - 1], f->getKlasse());
      EXPECT_EQ('n', f->getTyp());
    }
    format.typ = 12;
    EXPECT_FALSE(protokollierend.createFeldFormatFromStruct(r));
    // Read while the table still exists; the two lines of its destructor come later and are not in
    // the copy.
    zeilen = mitschnitt.texte();
  }
  // The constructor's two lines, one per format, and the level-2 line.
  ASSERT_EQ(2u + 12u + 1u, zeilen.size());
  EXPECT_EQ("createFeldFormatFromStruct: erzeuge FeldFormat-Objekt vom Typ: n", zeilen[2]);
  EXPECT_EQ(
      "createFeldFormatFromStruct   falscher Feldtypenname in KennzahlDataContainer: 12 (99, 99)",
      zeilen.back());

  // The arguments reach the constructors.
  format.typ = 3;
  const auto zahl =
      boost::dynamic_pointer_cast<const FeldFormatZahl>(tabelle_.createFeldFormatFromStruct(r));
  ASSERT_TRUE(zahl);
  EXPECT_EQ(8, zahl->getLaenge());
  EXPECT_EQ("OhneVorzeichen", zahl->getVorzeichenregel());
  EXPECT_EQ(2, zahl->getNachkommastellen());
  EXPECT_EQ(5, zahl->getZusatzzahl1());
  EXPECT_EQ(6, zahl->getZusatzzahl2());
  EXPECT_EQ('a', zahl->getKennzeichen1());
  EXPECT_EQ('b', zahl->getKennzeichen2());
  format.typ = 7;
  const auto janein =
      boost::dynamic_pointer_cast<const FeldFormatJaNein>(tabelle_.createFeldFormatFromStruct(r));
  ASSERT_TRUE(janein);
  EXPECT_EQ("ja", janein->getJaWert());
  EXPECT_EQ("nein", janein->getNeinWert());
  format.typ = 10;
  const auto liste = boost::dynamic_pointer_cast<const FeldFormatEnumeration>(
      tabelle_.createFeldFormatFromStruct(r));
  ASSERT_TRUE(liste);
  // Type 10 takes its values from the selection texts of the record, not from the format record.
  // Both sides are sets, so the order plays no part here.
  EXPECT_EQ((std::set<std::string>{"Apfel", "Zebra", kAepfel}), liste->getWerte());
}

// Both queries run on one look-up: which records answer a form-sheet number,
// and which of them has the asked row. Each row: lfdNr, name, then the
// Zeilenindex of the first record (0: none) and of the record for rows 1 and
// 2 (0: none). Block A (lfnr 1) serves 35 up to sheet 3, 36 and LAND (rows 1
// and 2) sheet 1 only; block B (lfnr 2) replaces 35 with its row-2 record.
TEST_F(KennzahlBloeckeTest, QueriesAnswerBySheetAndRow) {
  const struct {
    unsigned long lfdNr;
    const char* name;
    int erster, zeile1, zeile2;
  } kFaelle[] = {
      // Sheet 0 stops at the first record.
      {0, "35", 0, 0, 0}, {0, "36", 0, 0, 0}, {0, "LAND", 0, 0, 0}, {0, "FEHLT", 0, 0, 0},
      {1, "35", 1, 1, 0}, {1, "36", 1, 1, 0}, {1, "LAND", 1, 1, 2}, {1, "FEHLT", 0, 0, 0},
      {2, "35", 2, 0, 2}, {2, "36", 0, 0, 0}, {2, "LAND", 0, 0, 0}, {2, "FEHLT", 0, 0, 0},
      {3, "35", 1, 1, 0}, {3, "36", 0, 0, 0}, {3, "LAND", 0, 0, 0}, {3, "FEHLT", 0, 0, 0},
      {4, "35", 0, 0, 0}, {4, "36", 0, 0, 0}, {4, "LAND", 0, 0, 0}, {4, "FEHLT", 0, 0, 0},
  };
  // 0 can stand for "none" because the records of this data set have only the rows 1 and 2.
  const auto zeileVon = [](const KennzahlTabelle::RecordVorlage* v) {
    return v == nullptr ? 0 : v->record->zeilenindex;
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.name) + " lfdNr " + std::to_string(f.lfdNr));
    const std::vector<FeldKennzahl> kennzahlen = finde(f.lfdNr, f.name);
    EXPECT_EQ(f.erster, kennzahlen.empty() ? 0 : kennzahlen.front().getZeilenindex());
    for (const FeldKennzahl& k : kennzahlen) {
      EXPECT_EQ(f.name, k.getFeldName());
      // A Kennzahl carries the sheet number that was asked for, not that of its block: sheet 3 is
      // answered by block A, whose lfnr is 1.
      EXPECT_EQ(f.lfdNr, k.getLfdNrVordruck());
    }
    // Asked once for each row, since `erster` must not depend on `zeile` while `mitZeile` does.
    // For LAND on sheet 1 both answers have row 1 as `erster`, but `mitZeile` is row 1 in one and
    // row 2 in the other.
    const auto zeile1 = tabelle_.findRecordsByJahrFeldLfdNrVordruck(jahr(2008), f.lfdNr, f.name, 1);
    const auto zeile2 = tabelle_.findRecordsByJahrFeldLfdNrVordruck(jahr(2008), f.lfdNr, f.name, 2);
    EXPECT_EQ(f.erster, zeileVon(zeile1.erster));
    EXPECT_EQ(f.erster, zeileVon(zeile2.erster));
    // For "35" on sheet 2 the general record has row 1 and is dropped when block B answers. A
    // match remembered from it must go too, so row 1 gives null here.
    EXPECT_EQ(f.zeile1, zeileVon(zeile1.mitZeile));
    EXPECT_EQ(f.zeile2, zeileVon(zeile2.mitZeile));
  }
}

// A query writes its entry, one format line per record taken (and the
// level-2 line for a format it cannot build), and its exit; the record query
// the same as the Kennzahl query.
TEST_F(KennzahlBloeckeTest, QueriesWriteTheirTraceLines) {
  // Must precede the construction of `protokollierend`, whose templates are made from the formats
  // as they are then. GoogleTest builds a new fixture for each test, so the change does not reach
  // the others.
  aLand2_.format = &unbekannt_;
  std::vector<std::string> zeilenAlle;
  std::vector<std::string> zeilenRecords;
  {
    tavo::tools::LogMitschnitt mitschnitt({kKategorie});
    const KennzahlTabelle protokollierend(&jahr_, 1);
    // The length of the recording before the query; cutting off that many lines leaves those of
    // the query alone, without the constructor's.
    const std::size_t vorher = mitschnitt.texte().size();
    protokollierend.findAllByJahrFeldLfdNrVordruck(jahr(2008), 1, "LAND");
    zeilenAlle = mitschnitt.texte();
    zeilenAlle.erase(zeilenAlle.begin(), zeilenAlle.begin() + vorher);
    const std::size_t mitte = mitschnitt.texte().size();
    // Row 2 is asked for, yet the lines cover both LAND records: the format lines follow the
    // records taken, not the row that matches.
    protokollierend.findRecordsByJahrFeldLfdNrVordruck(jahr(2008), 1, "LAND", 2);
    zeilenRecords = mitschnitt.texte();
    zeilenRecords.erase(zeilenRecords.begin(), zeilenRecords.begin() + mitte);
  }
  const std::vector<std::string> erwartet = {
      "Einstieg >>findAllByJahrFeldLfdNrVordruck<< {{",
      "createFeldFormatFromStruct: erzeuge FeldFormat-Objekt vom Typ: n",
      "createFeldFormatFromStruct: erzeuge FeldFormat-Objekt vom Typ: n",
      "createFeldFormatFromStruct   falscher Feldtypenname in KennzahlDataContainer: 12 (99, 99)",
      "}} Ausstieg >>findAllByJahrFeldLfdNrVordruck<<",
  };
  EXPECT_EQ(erwartet, zeilenAlle);
  EXPECT_EQ(erwartet, zeilenRecords);
}

// The shared formats, made when the table is built, equal the ones built per
// call.
TEST_F(KennzahlBloeckeTest, FormatTemplatesEqualTheBuiltFormats) {
  aLand2_.format = &unbekannt_;
  const KennzahlTabelle tabelle(&jahr_, 1);
  for (const KennzahlDataContainer* r : {&a35_, &aLand_, &aLand2_, &b35_}) {
    SCOPED_TRACE(r->feldName);
    const FeldKennzahl::FormatPtr gebaut = tabelle.createFeldFormatFromStruct(*r);
    const tavo::tavoplugin::iface::IFeldFormat* vorlage = tabelle.getFormatVorlage(*r);
    // Either both ways build a format or neither does. For aLand2_ with type 12 both must come
    // back empty, and the loop then skips the comparisons.
    ASSERT_EQ(!gebaut, vorlage == nullptr);
    if (!gebaut) continue;
    EXPECT_STREQ(gebaut->getKlasse(), vorlage->getKlasse());
    EXPECT_EQ(gebaut->getTyp(), vorlage->getTyp());
    // A second call must return the same object, which shows that the template is shared and not
    // built per call.
    EXPECT_EQ(vorlage, tabelle.getFormatVorlage(*r));
  }
  const auto* zahl = dynamic_cast<const FeldFormatZahl*>(tabelle.getFormatVorlage(a35_));
  ASSERT_NE(nullptr, zahl);
  EXPECT_EQ(13, zahl->getLaenge());
  EXPECT_EQ("NurMinusVorzeichen", zahl->getVorzeichenregel());
  // Same name, row and format as a35_, but at another address. Templates are found by the address
  // of the record, so a copy of a table's record has none.
  KennzahlDataContainer fremd = record("35", 1, 1, &zahl_);
  EXPECT_EQ(nullptr, tabelle.getFormatVorlage(fremd));  // not a record of this table
}

// Uses no fixture, because the table has to be constructed and destroyed while the recording runs.
TEST(KennzahlTabelleProtokollTest, WritesItsTraceLines) {
  std::vector<std::string> zeilen;
  {
    tavo::tools::LogMitschnitt mitschnitt({kKategorie}, 2);  // level 2: no trace lines
    const KennzahlTabelle tabelle;
    tabelle.findAllByJahrFeldLfdNrVordruck(jahr(2008), 1, "35");
    zeilen = mitschnitt.texte();
  }
  EXPECT_TRUE(zeilen.empty());
  {
    tavo::tools::LogMitschnitt mitschnitt({kKategorie});
    {
      // The inner scope ends the table before the recording is read, so the destructor's lines are
      // part of the result.
      const KennzahlTabelle tabelle;
      tabelle.findAllByJahrFeldLfdNrVordruck(jahr(2008), 1, "35");
      EXPECT_THROW(tabelle.findAllByJahrFeldLfdNrVordruck(jahr(2014), 1, "35"), std::logic_error);
      // Adds nothing to the expected lines: unlike the record queries, the selection list query
      // writes no trace.
      tabelle.findAuswahllistenByJahrFeld(jahr(2008), "");
    }
    zeilen = mitschnitt.texte();
  }
  const std::vector<std::string> erwartet = {
      "Konstruktor Einstieg >>KennzahlTabelle()<< {{",
      "}} Konstruktor Ausstieg >>KennzahlTabelle()<<",
      "Einstieg >>findAllByJahrFeldLfdNrVordruck<< {{",
      "createFeldFormatFromStruct: erzeuge FeldFormat-Objekt vom Typ: N",
      "}} Ausstieg >>findAllByJahrFeldLfdNrVordruck<<",
      "Einstieg >>findAllByJahrFeldLfdNrVordruck<< {{",  // the refused year leaves at once
      "Destruktor Einsteig >>KennzahlTabelle()<< {{",
      "}} Destruktor Ausstieg >>KennzahlTabelle()<<",
  };
  EXPECT_EQ(erwartet, zeilen);
}

}  // namespace
}  // namespace plausa
