#include "domain/meldungs_katalog.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/meldungs_katalog_data.h"

namespace plausa {
namespace {

// Codes ascend strictly, so each is unique within its part.
void expectAufsteigend(const MeldungsText* texte, std::size_t anzahl) {
  for (std::size_t i = 1; i < anzahl; ++i) {
    EXPECT_LT(texte[i - 1].code, texte[i].code) << "after code " << texte[i - 1].code;
  }
}

TEST(MeldungsKatalogTest, TablesHoldTheirCodesOnce) {
  ASSERT_EQ(112u, kSatzMeldungenAnzahl);
  ASSERT_EQ(38u, kKennzahlMeldungenAnzahl);
  expectAufsteigend(kSatzMeldungen, kSatzMeldungenAnzahl);
  expectAufsteigend(kKennzahlMeldungen, kKennzahlMeldungenAnzahl);
  EXPECT_EQ(0, kSatzMeldungen[0].code);
  EXPECT_EQ(110, kSatzMeldungen[110].code);
  EXPECT_EQ(115, kSatzMeldungen[111].code);

  // Text invariants: ASCII but the one sharp s, at most one trailing blank,
  // 102 texts with one.
  int mitBlank = 0;
  int nichtAscii = 0;
  const auto pruefe = [&](const MeldungsText& t) {
    const std::string text = t.text;
    if (!text.empty() && text.back() == ' ') ++mitBlank;
    EXPECT_EQ(std::string::npos, text.find("  ")) << t.code;
    for (char c : text) {
      if (static_cast<unsigned char>(c) > 127) ++nichtAscii;
    }
  };
  for (std::size_t i = 0; i < kSatzMeldungenAnzahl; ++i) pruefe(kSatzMeldungen[i]);
  for (std::size_t i = 0; i < kKennzahlMeldungenAnzahl; ++i) pruefe(kKennzahlMeldungen[i]);
  EXPECT_EQ(102, mitBlank);
  EXPECT_EQ(1, nichtAscii);
}

TEST(MeldungsKatalogTest, AnswersTextsByExactBytes) {
  MeldungsKatalog katalog;
  EXPECT_EQ("", katalog.getSatzMeldung(0));
  EXPECT_EQ("Fehler in Satz2: Zeitraum der Steueranmeldung = 19 ist nur bei LST moeglich. ",
            katalog.getSatzMeldung(10));
  EXPECT_EQ("Kennzahl ist in diesem Anmeldungszeitraum nicht gueltig. ",
            katalog.getSatzMeldung(60));
  EXPECT_EQ(
      "In einem Satz2 wurde das Feld Laengenschluessel der Kz mit Wert nicht richtig "
      "gefuellt. ",
      katalog.getSatzMeldung(64));
  EXPECT_EQ(
      "Fehler in Satz2: Die Bemessungsgrundlage und die dazugehoerige Steuer sind immer "
      "gemeinsam anzugeben. ",
      katalog.getSatzMeldung(92));
  EXPECT_EQ(
      "Fehler in Satz2: Beim angegebenen Finanzamt koennen keine Anmeldungssteuern abgegeben "
      "werden.",
      katalog.getSatzMeldung(93));
  EXPECT_EQ(
      "Wenn Angaben zu den Bereichen Unternehmer, Berater, Mandanten gemacht wurden, darf "
      "die Kennzahl 09 ausschlie\xDF"
      "lich die 5stellige HerstellerID beinhalten.",
      katalog.getSatzMeldung(115));

  EXPECT_EQ(
      "Kennzahl nur gueltig in in BW,BY,BE(ab 1995),HE,NW,RP,SL,SH(ab 2008) sowie BB und HH "
      "(ab 2010) und ND (ab 2012) ",
      katalog.getKennzahlMeldung(1));
  EXPECT_EQ("Pflichtkennzahl nicht vorhanden", katalog.getKennzahlMeldung(90));
  EXPECT_EQ("Die Angabe des + Vorzeichens ist unzulaessig", katalog.getKennzahlMeldung(198));
  EXPECT_EQ("Kennzahl nicht bei SVZ-Anmeldung erlaubt", katalog.getKennzahlMeldung(212));

  // The same code stands for different texts in the two parts.
  EXPECT_EQ("Kennzahl ist in diesem Anmeldungszeitraum nicht gueltig",
            katalog.getKennzahlMeldung(102));
  EXPECT_EQ(katalog.getKennzahlMeldung(102), katalog.getKennzahlMeldung(103));
  EXPECT_EQ(katalog.getKennzahlMeldung(102) + ". ", katalog.getSatzMeldung(60));
  EXPECT_NE(katalog.getKennzahlMeldung(102), katalog.getSatzMeldung(102));

  EXPECT_EQ(112u, katalog.countSatzMeldungen());
  EXPECT_EQ(38u, katalog.countKennzahlMeldungen());
}

TEST(MeldungsKatalogTest, MissingCodeIsEnteredEmptyInItsPartOnly) {
  MeldungsKatalog katalog;
  EXPECT_EQ("", katalog.getKennzahlMeldung(205));
  EXPECT_EQ(39u, katalog.countKennzahlMeldungen());
  EXPECT_EQ(112u, katalog.countSatzMeldungen());
  EXPECT_EQ("", katalog.getKennzahlMeldung(205));
  EXPECT_EQ(39u, katalog.countKennzahlMeldungen());

  EXPECT_EQ("", katalog.getSatzMeldung(111));
  EXPECT_EQ("", katalog.getSatzMeldung(-1, "x"));
  EXPECT_EQ(114u, katalog.countSatzMeldungen());

  // Copies are independent and carry the entered codes.
  MeldungsKatalog kopie(katalog);
  EXPECT_EQ(114u, kopie.countSatzMeldungen());
  kopie.getSatzMeldung(500);
  EXPECT_EQ(115u, kopie.countSatzMeldungen());
  EXPECT_EQ(114u, katalog.countSatzMeldungen());
  kopie = MeldungsKatalog();
  EXPECT_EQ(112u, kopie.countSatzMeldungen());
  EXPECT_EQ(39u, katalog.countKennzahlMeldungen());
}

TEST(MeldungsKatalogTest, FillsTheFirstOccurrenceOfEachPlaceholder) {
  MeldungsKatalog katalog;
  const std::string text99 =
      "Fehler in Satz4: Die Steuernummer des Satzes 4(%0%) stimmt nicht mit der Steuernummer des "
      "vorhergehenden Satz 2(%1%) ueberein.";
  EXPECT_EQ(text99, katalog.getSatzMeldung(99));
  EXPECT_EQ(
      "Fehler in Satz4: Die Steuernummer des Satzes 4(111) stimmt nicht mit der Steuernummer des "
      "vorhergehenden Satz 2(222) ueberein.",
      katalog.getSatzMeldung(99, "111", "222"));
  EXPECT_EQ(
      "Fehler in Satz4: Die Steuernummer des Satzes 4(111) stimmt nicht mit der Steuernummer des "
      "vorhergehenden Satz 2() ueberein.",
      katalog.getSatzMeldung(99, "111"));
  EXPECT_EQ("Fehler in Satz4: Das Feld PLZ entspricht nicht dem erwarteten Format(NNNNN).",
            katalog.getSatzMeldung(110, "PLZ", "NNNNN", "unbenutzt", "unbenutzt"));
  // A parameter carrying a later placeholder is filled in turn, so the text's
  // own "%1%" then stays; an earlier placeholder in a parameter stays too.
  EXPECT_EQ("Fehler in Satz4: Das Feld <B|%0%> entspricht nicht dem erwarteten Format(%1%).",
            katalog.getSatzMeldung(110, "<%1%|%0%>", "B"));
  // Texts without placeholders are left as they are.
  EXPECT_EQ(katalog.getKennzahlMeldung(90), katalog.getKennzahlMeldung(90, "a", "b", "c", "d"));
  EXPECT_EQ(katalog.getKennzahlMeldung(210), katalog.getKennzahlMeldung(210, "a", "b", "c"));
}

}  // namespace
}  // namespace plausa
