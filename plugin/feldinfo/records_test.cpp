/*
 * Checks the small value types of the field tables: the mapping from tax year to index, the order
 * and printed form of the two keys, the comparison of form records, and the shared ownership of a
 * field's format. The tests are independent of each other and build their objects in place,
 * without the compiled-in tables. Exact message and print texts are part of what is checked, so a
 * changed wording fails here too.
 */
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "feldinfo/feld.h"
#include "feldinfo/feld_jahr_key.h"
#include "feldinfo/feld_kennzahl.h"
#include "feldinfo/formular_key.h"
#include "feldinfo/formular_satz.h"
#include "feldinfo/jahr_index.h"
#include "tavo/feld_format.h"

namespace plausa {
namespace {

TEST(JahrIndexTest, KnowsTheSixYearsInOrder) {
  const char* const kJahre[] = {"2008", "2009", "2010", "2011", "2012", "2013"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i, jahrIndex(kJahre[i]));
}

TEST(JahrIndexTest, RefusesOtherTextsWithTheExactMessage) {
  // The neighbours of the range, a two-digit year, the empty text and padded years: only the bare
  // four-digit text matches, and blanks are not trimmed.
  for (const std::string jahr : {"2014", "2007", "08", "", " 2008", "2008 "}) {
    SCOPED_TRACE(jahr);
    try {
      jahrIndex(jahr);
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& fehler) {
      // The message carries the u umlaut as the single byte FC of ISO 8859-1, not as the two bytes
      // of UTF-8.
      EXPECT_EQ("Jahr: " + jahr +
                    " wird nicht unterst\xFC"
                    "tzt!",
                std::string(fehler.what()));
    }
  }
}

// The number form answers as the text form does for the year's decimal text.
TEST(JahrIndexTest, NumbersAnswerAsTheirDecimalText) {
  for (const int jahr : {2007, 2008, 2011, 2013, 2014, 8, 0, -2008}) {
    SCOPED_TRACE(jahr);
    const std::string text = std::to_string(jahr);
    // Stays -1 when the text form throws. Whichever form throws alone is noticed: if only the
    // number form does, its message is compared with an empty text; if only the text form does,
    // meldungText is not empty.
    int ausText = -1;
    std::string meldungText;
    try {
      ausText = jahrIndex(text);
    } catch (const std::logic_error& fehler) {
      meldungText = fehler.what();
    }
    try {
      EXPECT_EQ(ausText, jahrIndex(jahr));
      EXPECT_TRUE(meldungText.empty());
    } catch (const std::logic_error& fehler) {
      EXPECT_EQ(meldungText, std::string(fehler.what()));
    }
  }
}

TEST(FormularKeyTest, OrdersBySortIdThenYearAndPrints) {
  // The sort id outweighs the year: 57001 comes before 58001 although 2013 is later than 2008.
  EXPECT_TRUE(FormularKey(2013, 57001) < FormularKey(2008, 58001));
  EXPECT_FALSE(FormularKey(2008, 58001) < FormularKey(2013, 57001));
  EXPECT_TRUE(FormularKey(2008, 57001) < FormularKey(2009, 57001));
  EXPECT_FALSE(FormularKey(2009, 57001) < FormularKey(2009, 57001));
  EXPECT_TRUE(FormularKey(2008, 1) < FormularKey(2008, 0x80000000u));  // unsigned sort ids
  EXPECT_TRUE(FormularKey(-1, 5) < FormularKey(0, 5));                 // signed years

  std::ostringstream text;
  text << FormularKey(2011, 58001) << FormularKey();
  EXPECT_EQ("FormularKey:={Jahr=2011, sortId=58001}\nFormularKey:={Jahr=0, sortId=0}\n",
            text.str());
}

// Records of different years and names are equal when their sort ids are, so a and b are neither
// less nor greater than each other.
TEST(FormularSatzTest, ComparesBySortIdAlone) {
  FormularSatz a(2008, 57001);
  a.setVordruckName("USt1H");
  FormularSatz b(2013, 57001);
  b.setVordruckName("anders");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(a > b);
  const FormularSatz c(2008, 58001);
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(c > a);
  EXPECT_FALSE(a == c);

  const FormularSatz leer;
  EXPECT_EQ(0, leer.getJahr());
  EXPECT_EQ(0u, leer.getSortId());
  EXPECT_EQ("", leer.getVordruckName());
  EXPECT_EQ(0, leer.getUnterfallArt());
  EXPECT_EQ(2013, b.getFormularKey().getJahr());
  EXPECT_EQ(57001u, b.getFormularKey().getSortId());
}

TEST(FeldJahrKeyTest, OrdersByYearThenFeldkennungAndPrints) {
  EXPECT_TRUE(FeldJahrKey("2008", "10") < FeldJahrKey("2008", "BERATER_ORT"));
  // The year decides before the Feldkennung: "10" and "ZZ" both sort after "09" as texts, yet 2008
  // precedes 2009.
  EXPECT_TRUE(FeldJahrKey("2008", "10") < FeldJahrKey("2009", "09"));
  EXPECT_TRUE(FeldJahrKey("2008", "ZZ") < FeldJahrKey("2009", "09"));
  EXPECT_FALSE(FeldJahrKey("2009", "09") < FeldJahrKey("2008", "10"));
  EXPECT_FALSE(FeldJahrKey("2008", "10") < FeldJahrKey("2008", "10"));

  std::ostringstream text;
  text << FeldJahrKey("2008", "09");
  EXPECT_EQ("FeldJahrKey:={Jahr=2008, Feldkennung=09}\n", text.str());

  Feld feld("2010", "21");
  feld.setSortId(58001);
  // Built empty and then assigned, so that assignment, not the copy constructor, has to carry over
  // key and sort id.
  Feld kopie;
  kopie = feld;
  EXPECT_EQ("2010", kopie.getFeldJahrKey().getJahr());
  EXPECT_EQ("21", kopie.getFeldJahrKey().getFeldkennung());
  EXPECT_EQ(58001u, kopie.getSortId());
}

// Passes feldName twice, so that getFeldName and getKennzahl of the result both return it.
FeldKennzahl beispiel(const std::string& feldName, const FeldKennzahl::FormatPtr& format) {
  return FeldKennzahl(Veranlagungszeitraum(2011, "YYYY"), feldName, 1, 1, "1", "", feldName, format,
                      false, "", "13", " ", "1");
}

TEST(KennzahlTest, CopiesShareTheFormatUntilTheLastOneDies) {
  FeldKennzahl::FormatPtr format(new tavo::tavobasis::FeldFormatJa("1", 'J'));
  // Counts the owners of the format without being one.
  boost::weak_ptr<const tavo::tavoplugin::iface::IFeldFormat> beobachter(format);
  FeldKennzahl* erste = new FeldKennzahl(beispiel("10", format));
  // Gives up the test's own share; from here on only the records keep the format alive.
  format.reset();
  const FeldKennzahl kopie(*erste);
  // The two owners are *erste and kopie; deleting erste leaves one.
  EXPECT_EQ(2, beobachter.use_count());
  delete erste;
  ASSERT_FALSE(beobachter.expired());
  EXPECT_EQ('J', kopie.getFormat()->getTyp());
  EXPECT_EQ(kopie.getFormat().get(), beobachter.lock().get());  // the same object, not a copy

  FeldKennzahl ziel =
      beispiel("26", FeldKennzahl::FormatPtr(new tavo::tavobasis::FeldFormatJa("1", 'X')));
  ziel = kopie;  // drops the old format, shares the new one
  EXPECT_EQ("10", ziel.getFeldName());
  EXPECT_EQ(2, beobachter.use_count());
  // Self-assignment must keep the texts and leave the count at 2, for kopie and ziel.
  const FeldKennzahl& selbst = ziel;
  ziel = selbst;
  EXPECT_EQ("10", ziel.getKennzahl());
  EXPECT_EQ(2, beobachter.use_count());
}

}  // namespace
}  // namespace plausa
