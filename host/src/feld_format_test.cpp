/*
 * Checks that the field format classes report their class name and type character, and that
 * clone() yields a separate object with the same values. The first test does this through the
 * IFeldFormat interface, then casts some clones back to their concrete classes to read the
 * constructor arguments. The second test covers KennzahlMetaInformation, which clones the format
 * it is given and shares that clone with its own copies.
 */
#include "tavo/feld_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "tavo/kennzahl_meta_information.h"

namespace {

using namespace tavo::tavobasis;

TEST(FeldFormatTest, EveryClassNamesItselfAndClonesItsArguments) {
  const FeldFormatZahl zahl(13, "NurMinusVorzeichen", 0, -1, -1, 'Y', 'N', 'N');
  const FeldFormatGeldMitCent mitCent(13, "NurMinusVorzeichen", 2, -1, -1, 'Y', 'N', 'P');
  // The two extra numbers (1 and 2) and the two flags ('N' and 'Y') differ from each other here,
  // so a clone that swapped a pair would fail the checks after the loop.
  const FeldFormatGeldOhneCent ohneCent(13, "OhneVorzeichen", 0, 1, 2, 'N', 'Y', 'U');
  const FeldFormatDatum datum("TT.MM.JJJJ", 'D');
  const FeldFormatDatumBereich bereich("MM.JJJJ", 'B');
  const FeldFormatJa ja("X", 'J');
  const FeldFormatJaNein jaNein("1", "2", 'K');
  const FeldFormatString text(95, "", 'C');
  const FeldFormatVordefiniert vordefiniert(4, "2011", 'V');
  const FeldFormatEnumeration aufzaehlung(std::set<std::string>{"a", "b"}, 'E');

  const struct {
    const IFeldFormat* format;
    const char* klasse;
    char typ;
  } kFaelle[] = {
      {&zahl, "FeldFormatZahl", 'N'},
      {&mitCent, "FeldFormatGeldMitCent", 'P'},
      {&ohneCent, "FeldFormatGeldOhneCent", 'U'},
      {&datum, "FeldFormatDatum", 'D'},
      {&bereich, "FeldFormatDatumBereich", 'B'},
      {&ja, "FeldFormatJa", 'J'},
      {&jaNein, "FeldFormatJaNein", 'K'},
      {&text, "FeldFormatString", 'C'},
      {&vordefiniert, "FeldFormatVordefiniert", 'V'},
      {&aufzaehlung, "FeldFormatEnumeration", 'E'},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.klasse);
    EXPECT_STREQ(f.klasse, f.format->getKlasse());
    EXPECT_EQ(f.typ, f.format->getTyp());
    // The caller owns the raw pointer clone() returns, so it goes straight into a unique_ptr.
    std::unique_ptr<IFeldFormat> kopie(f.format->clone());
    ASSERT_NE(nullptr, kopie);
    EXPECT_NE(f.format, kopie.get());
    EXPECT_STREQ(f.klasse, kopie->getKlasse());
    EXPECT_EQ(f.typ, kopie->getTyp());
  }

  std::unique_ptr<IFeldFormat> geld(ohneCent.clone());
  const auto* geldKopie = dynamic_cast<const FeldFormatGeldOhneCent*>(geld.get());
  ASSERT_NE(nullptr, geldKopie);
  EXPECT_EQ(13, geldKopie->getLaenge());
  EXPECT_EQ("OhneVorzeichen", geldKopie->getVorzeichenregel());
  EXPECT_EQ(1, geldKopie->getZusatzzahl1());
  EXPECT_EQ(2, geldKopie->getZusatzzahl2());
  EXPECT_EQ('N', geldKopie->getKennzeichen1());
  EXPECT_EQ('Y', geldKopie->getKennzeichen2());

  std::unique_ptr<IFeldFormat> liste(aufzaehlung.clone());
  // On a wrong type the reference cast throws std::bad_cast, which fails the test, so no null
  // check is needed as for geldKopie.
  EXPECT_EQ((std::set<std::string>{"a", "b"}),
            dynamic_cast<const FeldFormatEnumeration&>(*liste).getWerte());
  std::unique_ptr<IFeldFormat> jn(jaNein.clone());
  EXPECT_EQ("2", dynamic_cast<const FeldFormatJaNein&>(*jn).getNeinWert());
}

TEST(KennzahlMetaInformationTest, SetFormatKeepsACopyThatOutlivesTheArgument) {
  tavo::data::KennzahlMetaInformation info;
  EXPECT_EQ(nullptr, info.getFormat());
  EXPECT_EQ(-1, info.getEingefKZ());
  {
    // The format lives only in this block. Had setFormat() kept its address, the checks after the
    // block would read a destroyed object.
    const FeldFormatGeldMitCent format(13, "NurMinusVorzeichen", 2, -1, -1, 'Y', 'N', 'P');
    info.setFormat(format);
    EXPECT_NE(static_cast<const IFeldFormat*>(&format), info.getFormat().get());
  }
  ASSERT_NE(nullptr, info.getFormat());
  EXPECT_EQ('P', info.getFormat()->getTyp());
  EXPECT_STREQ("FeldFormatGeldMitCent", info.getFormat()->getKlasse());

  const tavo::data::KennzahlMetaInformation kopie(info);
  EXPECT_EQ(info.getFormat().get(), kopie.getFormat().get());  // shared by copies
}

}  // namespace
