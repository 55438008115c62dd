/*
 * Checks the key type, the parser for lists of field names, and the store of fields in a tax case.
 * The case is exercised both below and above the 16 fields up to which it searches linearly, since
 * look-ups beyond that go through a hash table. Common to the tests are three rules: index -1 and
 * 0 mean the same key, fields keep the order in which they were added, and iterators address
 * fields by position, so they survive growth and assignment.
 */
#include "tavo/steuerfall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavo/feld_schluessel.h"

namespace {

using tavo::data::FeldIterator;
using tavo::data::TaVoSteuerFallBase;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

// A case without fields. Its header values come back in the copy test, where the target of the
// assignment starts with a different Unterfallart.
TaVoAnmeldeSteuerFall neuerFall() {
  return TaVoAnmeldeSteuerFall(Unterfallart(58), Veranlagungszeitraum(), 2801, "201101", true);
}

// Walks from where the iterator stands to the end and leaves it there, so a full listing needs one
// that has not been moved yet.
std::vector<std::string> namenBeimDurchlauf(FeldIterator* it) {
  std::vector<std::string> namen;
  for (; it->istGueltig(); it->weiter()) namen.push_back(it->getName() + "=" + it->getWert());
  return namen;
}

TEST(FeldSchluesselTest, EqualsReadsIndexMinusOneAsZero) {
  const FeldSchluessel basis(0, "35", 1, 1);
  EXPECT_TRUE(basis.equals(FeldSchluessel(-1, "35", 1, 1)));
  // A default key therefore has an empty name, both numbers 1 and an index that counts as 0.
  EXPECT_TRUE(FeldSchluessel().equals(FeldSchluessel(-1, "", 1, 1)));
  // Each key differs from basis in exactly one part, so a comparison that skipped index, name, nr1
  // or nr2 would fail on one of them.
  for (const FeldSchluessel& anders :
       {FeldSchluessel(1, "35", 1, 1), FeldSchluessel(0, "36", 1, 1), FeldSchluessel(0, "35", 2, 1),
        FeldSchluessel(0, "35", 1, 2)}) {
    EXPECT_FALSE(basis.equals(anders));
    EXPECT_TRUE(basis.notEquals(anders));
  }
}

TEST(FeldSchluesselListeTest, ParsesCommaSeparatedNamesAndKeepsText) {
  const struct {
    const char* text;
    std::vector<std::string> namen;
  } kFaelle[] = {
      {"35", {"35"}},
      {"35,36", {"35", "36"}},
      {" 35 , 36 ", {"35", "36"}},
      {"???????", {"???????"}},
      {"", {}},
      {",,", {}},
      {"09,", {"09"}},
  };
  // Blanks around a name are dropped and so are empty parts: "09," gives one name and ",," none. A
  // name need not be numeric.
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.text);
    const FeldSchluesselListe liste(f.text);
    // The text stays as given, blanks and commas included; only the keys are cleaned up.
    EXPECT_EQ(f.text, liste.getText());
    std::vector<std::string> namen;
    for (const FeldSchluessel& s : liste.getSchluessel()) {
      // The list carries names only, so each key gets index 0 and the numbers 1 and 1.
      EXPECT_EQ(0, s.getIndex());
      EXPECT_EQ(1, s.getNr1());
      EXPECT_EQ(1, s.getNr2());
      namen.push_back(s.getName());
    }
    EXPECT_EQ(f.namen, namen);
  }
}

TEST(SteuerFallTest, KeysTreatIndexMinusOneAsZeroAndNameOnlyAsIndexZero) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  fall.setzeFeldWert(FeldSchluessel(-1, "35", 1, 1), "100", 0);
  // Same name and numbers as the field above, kept apart by the index alone.
  fall.setzeFeldWert(FeldSchluessel(2, "35", 1, 1), "200", 0);

  // The overload without an index looks for index 0, which finds the field stored with -1 because
  // both sides are normalised before they are compared.
  EXPECT_TRUE(fall.hatFeld("35", 1, 1));
  EXPECT_TRUE(fall.hatFeld(0, "35", 1, 1));
  EXPECT_TRUE(fall.hatFeld(FeldSchluessel(0, "35", 1, 1)));
  EXPECT_FALSE(fall.hatFeld("35", 1, 2));
  EXPECT_FALSE(fall.hatFeld(1, "35", 1, 1));
  // A null name is answered before its length is taken.
  EXPECT_FALSE(fall.hatFeld(nullptr, 1, 1));

  bool gefunden = false;
  EXPECT_EQ("100", fall.getFeldWert(gefunden, "35", 1, 1));
  EXPECT_TRUE(gefunden);
  EXPECT_EQ("200", fall.getFeldWert(gefunden, 2, "35", 1, 1));
  EXPECT_TRUE(gefunden);
  // A missing field yields an empty text, just as a field with an empty value would; only the flag
  // tells the two apart.
  EXPECT_EQ("", fall.getFeldWert(gefunden, "36", 1, 1));
  EXPECT_FALSE(gefunden);
  // The key keeps the index it was given.
  EXPECT_EQ(-1, fall.getFeldSchluessel(0).getIndex());
}

TEST(SteuerFallTest, SetzeFeldWertChangesInPlaceOrAppends) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  fall.setzeFeldWert(FeldSchluessel(0, "09", 1, 1), "12345", 0);
  fall.setzeFeldWert(FeldSchluessel(0, "35", 1, 1), "1", 0);
  // Index -1 hits the field stored with index 0, so position 0 is overwritten and the count stays
  // at three after the next call. The 7 has no effect, as setzeFeldWert ignores its last argument.
  fall.setzeFeldWert(FeldSchluessel(-1, "09", 1, 1), "54321", 7);
  fall.setzeFeldWert(FeldSchluessel(0, "36", 1, 1), "2", 0);

  ASSERT_EQ(3u, fall.getFeldAnzahl());
  EXPECT_EQ("09", fall.getFeldSchluessel(0).getName());
  EXPECT_EQ("54321", fall.getFeldWertAn(0));
  EXPECT_EQ("35", fall.getFeldSchluessel(1).getName());
  EXPECT_EQ("36", fall.getFeldSchluessel(2).getName());
  // Positions run from 0 to 2; access by position is range-checked and throws, unlike look-up by
  // key.
  EXPECT_THROW(fall.getFeldWertAn(3), std::out_of_range);
}

TEST(SteuerFallTest, FuegeFeldHinzuRefusesExistingKeys) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(0, "35", 1, 1), "1"));
  // Refused as a duplicate of index 0, and the old value "1" stays, where setzeFeldWert would have
  // replaced it.
  EXPECT_FALSE(fall.fuegeFeldHinzu(FeldSchluessel(-1, "35", 1, 1), "2"));
  EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(0, "35", 2, 1), "3"));
  ASSERT_EQ(2u, fall.getFeldAnzahl());
  EXPECT_EQ("1", fall.getFeldWertAn(0));
}

TEST(SteuerFallTest, IteratorsStartFreshAndReachFieldsAppendedWhileWalking) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  // On an empty case an iterator is at its end from the start.
  EXPECT_FALSE(fall.getFeldIterator()->istGueltig());
  fall.setzeFeldWert(FeldSchluessel(0, "09", 1, 1), "a", 0);
  fall.setzeFeldWert(FeldSchluessel(3, "35", 2, 4), "b", 0);

  FeldIterator* erster = fall.getFeldIterator();
  FeldIterator* zweiter = fall.getFeldIterator();
  EXPECT_NE(erster, zweiter);
  ASSERT_TRUE(erster->istGueltig());
  erster->weiter();
  EXPECT_EQ(3, erster->getIndex());
  EXPECT_EQ(2, erster->getNr1());
  EXPECT_EQ(4, erster->getNr2());
  EXPECT_TRUE(erster->getFeldSchluessel().equals(FeldSchluessel(3, "35", 2, 4)));
  EXPECT_EQ("09", zweiter->getName());  // not moved by the first

  // Appending reallocates the store; the iterator walks on by position.
  for (int i = 0; i < 1000; ++i) {
    // Takes the case from 2 to 1002 fields, well past the size at which the hash table is built
    // and rebuilt.
    fall.setzeFeldWert(FeldSchluessel(0, "x" + std::to_string(i), 1, 1), "v", 0);
  }
  // The iterator still stands on position 1, so 1002 - 1 = 1001 fields are left, itself included.
  std::size_t rest = 0;
  for (; erster->istGueltig(); erster->weiter()) ++rest;
  EXPECT_EQ(1001u, rest);
  erster->weiter();  // past the end stays past the end
  EXPECT_FALSE(erster->istGueltig());
  EXPECT_EQ("", erster->getName());
  EXPECT_EQ("", erster->getWert());
}

TEST(SteuerFallTest, CopiesAreDeepAndAssignmentKeepsIteratorsValid) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  fall.setzeFeldWert(FeldSchluessel(0, "35", 1, 1), "1", 0);
  fall.setzeFeldWert(FeldSchluessel(0, "36", 1, 1), "2", 0);

  TaVoAnmeldeSteuerFall kopie(fall);
  // Changes one field and adds another in the copy; the original must show neither.
  kopie.setzeFeldWert(FeldSchluessel(0, "35", 1, 1), "geaendert", 0);
  kopie.setzeFeldWert(FeldSchluessel(0, "83", 1, 1), "3", 0);
  EXPECT_EQ((std::vector<std::string>{"35=1", "36=2"}), namenBeimDurchlauf(fall.getFeldIterator()));
  EXPECT_TRUE(kopie.istSVZAnmeldung());
  EXPECT_EQ("201101", kopie.getVersion());
  EXPECT_EQ(2801, kopie.getFinanzamtsnummer());
  EXPECT_EQ(58, kopie.getUnterfallart().getCode());

  TaVoAnmeldeSteuerFall ziel(Unterfallart(57), Veranlagungszeitraum(), 1, "", false);
  // Taken while ziel has no fields. It refers to the field list owned by ziel, and assignment
  // replaces the contents of that list, not the list itself, so the iterator at position 0 walks
  // the three new fields.
  FeldIterator* alt = ziel.getFeldIterator();
  ziel = kopie;
  EXPECT_EQ((std::vector<std::string>{"35=geaendert", "36=2", "83=3"}), namenBeimDurchlauf(alt));
  EXPECT_EQ(58, ziel.getUnterfallart().getCode());
  bool gefunden = false;
  EXPECT_EQ("3", ziel.getFeldWert(gefunden, "83", 1, 1));

  const TaVoAnmeldeSteuerFall& selbst = ziel;
  // Assigning a case to itself must leave its fields as they are.
  ziel = selbst;
  EXPECT_EQ(3u, ziel.getFeldAnzahl());
}

// A case of many fields: every key is found again (a linear search per
// look-up would make this run for hours).
TEST(SteuerFallTest, KeysHoldWhenASmallCaseGrowsBeyondItsLinearSearch) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  // Field 0 has index -1; the table made after the 16th field must still
  // find it as index 0 and refuse it again.
  EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(-1, "A", 1, 1), "a"));
  // With "A" at position 0, Fi lands at position i. The 17th field, F16, builds the table: the
  // size doubles from 64 until it reaches 4 * 17 = 68, giving 128 slots, which last until the 65th
  // field. Checking in each pass covers the sizes just before and after the switch.
  for (int i = 1; i < 40; ++i) {
    EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(0, "F" + std::to_string(i), 1, 1), "x"));
    bool gefunden = false;
    EXPECT_EQ("a", fall.getFeldWert(gefunden, 0, "A", 1, 1));
    EXPECT_TRUE(gefunden);
    EXPECT_FALSE(fall.fuegeFeldHinzu(FeldSchluessel(0, "A", 1, 1), "b"));
    EXPECT_EQ(0u, fall.getFeldPosition(0, "A", 1, 1));
    EXPECT_EQ(static_cast<std::size_t>(i), fall.getFeldPosition(0, "F" + std::to_string(i), 1, 1));
  }
  // Overwrites through the table, so position 3 keeps its place and the count does not grow.
  fall.setzeFeldWert(FeldSchluessel(0, "F3", 1, 1), "neu", 0);
  fall.setzeFeldWert(FeldSchluessel(0, "G", 1, 1), "g", 0);
  EXPECT_EQ("neu", fall.getFeldWertAn(3));
  EXPECT_EQ(41u, fall.getFeldAnzahl());
  EXPECT_EQ(40u, fall.getFeldPosition(0, "G", 1, 1));
  // An unknown key gives the number of fields, here 1 + 39 + 1 = 41, which is one past the last
  // position.
  EXPECT_EQ(41u, fall.getFeldPosition(0, "H", 1, 1));
}

// Keys that differ in one part only stay apart in the index of a large case,
// also in a copy of it.
TEST(SteuerFallTest, LargeCaseKeepsKeysThatDifferInOnePartApart) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  // Thirty fields put the case beyond linear search before the similar keys arrive.
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(0, "F" + std::to_string(i), 1, 1), "x"));
  }
  const FeldSchluessel nahe[] = {FeldSchluessel(0, "X", 1, 1),  FeldSchluessel(0, "X", 2, 1),
                                 FeldSchluessel(0, "X", 1, 2),  FeldSchluessel(3, "X", 1, 1),
                                 FeldSchluessel(0, "XX", 1, 1), FeldSchluessel(0, "", 1, 1)};
  // The value spells out its own key: index 3, "X", 1, 1 is stored as "X/311". A look-up that
  // lands on the wrong neighbour is thus visible in the text.
  for (const FeldSchluessel& k : nahe)
    EXPECT_TRUE(fall.fuegeFeldHinzu(
        k, k.name + "/" + std::to_string(k.index) + std::to_string(k.nr1) + std::to_string(k.nr2)));
  EXPECT_FALSE(fall.fuegeFeldHinzu(FeldSchluessel(-1, "X", 1, 1), "doppelt"));
  // The copy takes over the table together with the fields; the positions in its slots hold
  // because the order is the same.
  const TaVoAnmeldeSteuerFall kopie(fall);
  const TaVoAnmeldeSteuerFall* faelle[] = {&fall, &kopie};
  for (const TaVoAnmeldeSteuerFall* f : faelle) {
    bool gefunden = false;
    EXPECT_EQ("X/011", f->getFeldWert(gefunden, -1, "X", 1, 1));
    EXPECT_EQ("X/021", f->getFeldWert(gefunden, 0, "X", 2, 1));
    EXPECT_EQ("X/012", f->getFeldWert(gefunden, 0, "X", 1, 2));
    EXPECT_EQ("X/311", f->getFeldWert(gefunden, 3, "X", 1, 1));
    EXPECT_EQ("XX/011", f->getFeldWert(gefunden, 0, "XX", 1, 1));
    EXPECT_EQ("/011", f->getFeldWert(gefunden, 0, "", 1, 1));
    EXPECT_TRUE(f->hatFeld("X", 2, 1));
    // Both numbers occur with "X", but not together, so a match on single parts would show here.
    EXPECT_FALSE(f->hatFeld("X", 2, 2));
    EXPECT_FALSE(f->hatFeld(nullptr, 1, 1));
  }
}

TEST(SteuerFallTest, LargeCaseFindsEveryField) {
  TaVoAnmeldeSteuerFall fall = neuerFall();
  // Large enough for several rebuilds: the table goes from 128 slots by factors of four to 524288,
  // of which 200000 end up used.
  const int kAnzahl = 200000;
  for (int i = 0; i < kAnzahl; ++i) {
    EXPECT_TRUE(fall.fuegeFeldHinzu(FeldSchluessel(i % 7, "F" + std::to_string(i), 1, i % 3),
                                    std::to_string(i)));
  }
  int treffer = 0;
  bool gefunden = false;
  for (int i = 0; i < kAnzahl; ++i) {
    // A reference into the case's own storage. It stays valid here because this loop adds no
    // fields.
    const std::string& wert = fall.getFeldWert(gefunden, i % 7, "F" + std::to_string(i), 1, i % 3);
    if (gefunden && wert == std::to_string(i)) ++treffer;
  }
  EXPECT_EQ(kAnzahl, treffer);
  EXPECT_EQ(static_cast<std::size_t>(kAnzahl), fall.getFeldAnzahl());
}

}  // namespace
