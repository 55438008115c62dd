/*
 * Checks that PruefErgebnis keeps its findings in the order they were added and points to the case
 * it was given last. alsTupel flattens a finding into one tuple, so a single expectation covers
 * all nine recorded parts, including the form that tells which addFehler overload made it.
 */
#include "tavo/pruef_ergebnis.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tavo/steuerfall.h"

namespace {

// Every recorded argument, so that a finding compares in one expectation.
auto alsTupel(const PruefErgebnis::Fehler& f) {
  return std::make_tuple(f.form, f.schluessel, f.nummer, f.nummerText, f.feld, f.index, f.nr1,
                         f.nr2, f.text);
}

TEST(PruefErgebnisTest, RecordsBothFormsInOrderWithEveryArgument) {
  PruefErgebnis ergebnis;
  EXPECT_FALSE(ergebnis.hatFehler());
  EXPECT_EQ(nullptr, ergebnis.getSteuerFall());

  EXPECT_TRUE(ergebnis.addFehler(MeldungsSchluessel("Kennzahl_UStVA_Negativ"),
                                 FehlerNummer(201, "201"), FeldSchluesselListe("35"), 0, 1, 1,
                                 "Wert zu Kennzahl darf nicht negativ sein"));
  // The int in third place selects the overload that takes one field name, which records
  // Form::kName. The index 3 precedes the name in the call but follows it in the finding.
  EXPECT_TRUE(ergebnis.addFehler(MeldungsSchluessel("Kennzahl_Dezimalpunkt_fehlt"),
                                 FehlerNummer(120, "120"), 3, "36", 4, 5,
                                 "ausschlie\xDF"
                                 "lich"));
  ASSERT_EQ(2u, ergebnis.getFehler().size());

  using Form = PruefErgebnis::Fehler::Form;
  EXPECT_EQ(std::make_tuple(Form::kListe, "Kennzahl_UStVA_Negativ", 201, "201", "35", 0, 1, 1,
                            "Wert zu Kennzahl darf nicht negativ sein"),
            alsTupel(ergebnis.getFehler()[0]));
  EXPECT_EQ(std::make_tuple(Form::kName, "Kennzahl_Dezimalpunkt_fehlt", 120, "120", "36", 3, 4, 5,
                            "ausschlie\xDF"
                            "lich"),
            alsTupel(ergebnis.getFehler()[1]));
  EXPECT_TRUE(ergebnis.hatFehler());
}

TEST(PruefErgebnisTest, RemembersTheLastCase) {
  PruefErgebnis ergebnis;
  const tavo::data::TaVoSteuerFallBase erster(Unterfallart(58), Veranlagungszeitraum(), 1);
  const tavo::data::TaVoSteuerFallBase zweiter(Unterfallart(57), Veranlagungszeitraum(), 2);
  ergebnis.setSteuerFall(erster);
  ergebnis.setSteuerFall(zweiter);
  // Only the address of a case is kept, so the test compares pointers, and a case must live as
  // long as the result is asked for it.
  EXPECT_EQ(&zweiter, ergebnis.getSteuerFall());
}

}  // namespace
