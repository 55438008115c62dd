#include "domain/befund.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "domain/kennzahl_nummer.h"
#include "domain/zeitraum_regeln.h"
#include "gemeinsam/text.h"

namespace plausa {
namespace {

using Fehler = PruefErgebnis::Fehler;

// The form decides where the field goes; the part decides which text comes
// with the number (in the other part the number has no text).
TEST(BefundTest, ReportsInItsFormWithTheTextOfItsPart) {
  struct Fall {
    const Befund& befund;
    const char* feld;
    Fehler::Form form;
  } kFaelle[] = {{befund::kKennzahlUngueltig, "38", Fehler::Form::kListe},
                 {befund::kVersionUngueltig, kOhneFeld, Fehler::Form::kListe},
                 {befund::kPflichtFehlt, "83", Fehler::Form::kName}};
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.befund.schluessel);
    MeldungsKatalog katalog;
    PruefErgebnis ergebnis;
    melde(f.befund, f.feld, katalog, ergebnis);
    ASSERT_EQ(1u, ergebnis.getFehler().size());
    const Fehler& fehler = ergebnis.getFehler().front();
    EXPECT_EQ(f.form, fehler.form);
    EXPECT_EQ(f.befund.schluessel, fehler.schluessel);
    EXPECT_EQ(f.befund.nummer, fehler.nummer);
    EXPECT_EQ(std::to_string(f.befund.nummer), fehler.nummerText);
    EXPECT_EQ(f.feld, fehler.feld);
    EXPECT_EQ(0, fehler.index);
    EXPECT_EQ(1, fehler.nr1);
    EXPECT_EQ(1, fehler.nr2);
    const std::string erwartet = f.befund.teil == Befund::kSatzTeil
                                     ? katalog.getSatzMeldung(f.befund.nummer)
                                     : katalog.getKennzahlMeldung(f.befund.nummer);
    EXPECT_FALSE(erwartet.empty());
    EXPECT_EQ(erwartet, fehler.text);
  }
}

// Fields and Befunde outside what is prepared once report as the prepared
// ones do: the field's own text, the Befund's own key and number, and a
// number without a compiled-in text enters the catalogue with the empty text.
TEST(BefundTest, FieldsAndBefundeOutsideThePreparedOnesReportTheirOwn) {
  static constexpr Befund kEigener = {"Eigener_Schluessel", 60, Befund::kSatzTeil,
                                      Befund::kFeldListe};
  static constexpr Befund kOhneText = {"Ohne_Text", 999, Befund::kKennzahlTeil, Befund::kFeldListe};
  const char* const kFelder[] = {"38", "5", "123", "", " 38 ", "BERATER_ORT", kOhneFeld};
  MeldungsKatalog katalog;
  PruefErgebnis ergebnis;
  for (const char* feld : kFelder) melde(befund::kKennzahlUngueltig, feld, katalog, ergebnis);
  melde(kEigener, "09", katalog, ergebnis);
  const std::size_t vorher = katalog.countKennzahlMeldungen();
  melde(kOhneText, "09", katalog, ergebnis);
  EXPECT_EQ(vorher + 1, katalog.countKennzahlMeldungen());

  const std::vector<Fehler>& fehler = ergebnis.getFehler();
  ASSERT_EQ(9u, fehler.size());
  for (std::size_t i = 0; i < std::size(kFelder); ++i) {
    EXPECT_EQ(kFelder[i], fehler[i].feld);
    EXPECT_EQ("Kennzahl_UStVA_Ungueltig", fehler[i].schluessel);
    EXPECT_EQ(fehler[0].text, fehler[i].text);
  }
  EXPECT_EQ("Eigener_Schluessel", fehler[7].schluessel);
  EXPECT_EQ("60", fehler[7].nummerText);
  EXPECT_EQ(fehler[0].text, fehler[7].text);
  EXPECT_EQ("Ohne_Text", fehler[8].schluessel);
  EXPECT_EQ(999, fehler[8].nummer);
  EXPECT_EQ("999", fehler[8].nummerText);
  EXPECT_EQ("", fehler[8].text);
}

// Read as util::toInt reads it, the quick way for texts that begin with a
// digit included.
TEST(KennzahlNummerTest, ReadsAsToIntDoes) {
  for (const char* text : {"09", "83", "007", "5", "12a", "1 2", "", "a1", " 5", "+5", "-5",
                           "2147483647", "2147483648", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(util::toInt(text), kennzahlNummer(text));
  }
}

TEST(ZeitraumRegelTest, HalfYearsMonthsAndJuly2011) {
  struct Fall {
    int code;
    int monat;
    bool zweitesHalbjahr;
  } kFaelle[] = {{0, 0, false},   {1, 1, false},   {6, 6, false},  {7, 7, true},   {12, 12, true},
                 {13, -1, false}, {19, -1, false}, {41, 3, false}, {42, 6, false}, {43, 9, true},
                 {44, 12, true},  {45, -1, false}, {-1, -1, false}};
  for (const Fall& f : kFaelle) {
    SCOPED_TRACE(f.code);
    EXPECT_EQ(f.monat, zeitraumregel::monatVon(f.code));
    EXPECT_EQ(f.zweitesHalbjahr, zeitraumregel::imZweitenHalbjahr(f.code));
  }
  EXPECT_TRUE(zeitraumregel::vorJuli2011(2011, 1));
  EXPECT_TRUE(zeitraumregel::vorJuli2011(2011, 6));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, 7));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, 0));  // the whole year
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2010, 3));
  EXPECT_FALSE(zeitraumregel::vorJuli2011(2011, -1));  // no month
  for (const char* kz : {"68", "78", "79"}) EXPECT_TRUE(zeitraumregel::istKennzahlAbJuli2011(kz));
  for (const char* kz : {"69", "7", "068", ""}) {
    EXPECT_FALSE(zeitraumregel::istKennzahlAbJuli2011(kz));
  }
}

}  // namespace
}  // namespace plausa
