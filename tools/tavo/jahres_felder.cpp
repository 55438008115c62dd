/*
 * Answers questions about a year's form from the host's table, as JSON or as text. Both public
 * functions start from the rows whose months overlap the year: one narrows them to a single
 * Kennzahl and prints them in full, the other sums them up as a count. Each builds its whole
 * output before writing it and takes its exit status from beendeAusgabe(), the field query also
 * from whether something was found.
 */
#include "jahres_felder.h"

#include <set>
#include <string>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "tavo/regeln/jahres_tabelle.h"
#include "tavo/sitzung/json_schreiber.h"

namespace tavo {
namespace cli {

using tavo::sitzung::JsonSchreiber;

namespace {

using tavo::regeln::JahresZeile;
using tavo::regeln::Rechnung;
using tavo::regeln::WertArt;

// These names appear in the JSON as well as in the text, so changing one changes what readers of
// the JSON see. The switch has no default, which lets a compiler warn when a new enumerator lacks
// a name; the return after it covers values outside the enumeration.
const char* artName(WertArt art) {
  switch (art) {
    case WertArt::kBetragEuro: return "betrag_euro";
    case WertArt::kBetragCent: return "betrag_cent";
    case WertArt::kSteuer: return "steuer";
    case WertArt::kKennzeichen: return "kennzeichen";
    case WertArt::kDatum: return "datum";
    case WertArt::kText: return "text";
  }
  return "";
}

const char* rechnungName(Rechnung r) {
  switch (r) {
    case Rechnung::kBerechnet: return "berechnet";
    case Rechnung::kEingetragenPlus: return "eingetragen_plus";
    case Rechnung::kPlus: return "plus";
    case Rechnung::kAbzug: return "abzug";
    case Rechnung::kOhne: return "ohne";
    case Rechnung::kErgebnis: return "ergebnis";
  }
  return "";
}

// The rows of the kind in `jahr`, each once, in the table's order.
std::vector<const JahresZeile*> zeilenDesJahres(int ufa, int jahr) {
  // Holds pointers to the table's own rows, not copies.
  std::vector<const JahresZeile*> zeilen;
  for (const JahresZeile* z : tavo::regeln::getAlleJahresZeilen()) {
    // Months are numbers such as 202006, so this is an overlap test against January to December.
    // For 2020, a row from 201907 to 202006 is kept, as 201907 <= 202012 and 202006 >= 202001; one
    // that ends at 201912 is not.
    if (z->unterfallart == ufa && z->von <= jahr * 100 + 12 && z->bis >= jahr * 100 + 1) {
      zeilen.push_back(z);
    }
  }
  return zeilen;
}

// Splits year times 100 plus month: 202103 gives 3 and 2021, shown as "03/2021".
std::string monat(int jahrMonat) {
  const int m = jahrMonat % 100;
  return (m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(jahrMonat / 100);
}

}  // namespace

int zeigeJahresFeld(int ufa, int jahr, const std::string& name, bool json) {
  std::vector<const JahresZeile*> treffer;
  for (const JahresZeile* z : zeilenDesJahres(ufa, jahr)) {
    // Compared as text, not as a number, so "081" does not find "81". More than one row can match
    // when the form changed within the year.
    if (name == z->kz) treffer.push_back(z);
  }
  if (json) {
    JsonSchreiber j;
    // Without a match, "found" is the only member of the object.
    j.beginObjekt().schluessel("found").wahrheit(!treffer.empty());
    if (!treffer.empty()) {
      j.schluessel("feldName").wertLatin9(name).schluessel("kennzahl").wertLatin9(name);
      j.schluessel("source").wert("host").schluessel("rows").beginListe();
      for (const JahresZeile* z : treffer) {
        j.beginObjekt();
        j.schluessel("from")
            .wert(std::to_string(z->von))
            .schluessel("to")
            .wert(std::to_string(z->bis));
        j.schluessel("line");
        if (z->zeile == 0) {
          j.null();
        } else {
          j.wert(z->zeile);
        }
        j.schluessel("lineInferred").wahrheit(z->zeileAbgeleitet);
        j.schluessel("text").wertLatin9(z->text);
        j.schluessel("kind").wert(artName(z->art));
        j.schluessel("negative").wahrheit(z->minusErlaubt);
        j.schluessel("pair").wert(z->paar);
        j.schluessel("kz83").wert(rechnungName(z->rechnung));
        j.schluessel("rate").wert(z->satz);
        j.schluessel("certainty").wert(tavo::regeln::getSicherheitText(z->sicherheit));
        j.schluessel("sources").wertLatin9(z->quelle);
        j.endeObjekt();
      }
      j.endeListe();
    }
    j.endeObjekt();
    schreibeAus(j.text() + "\n");
  } else if (treffer.empty()) {
    schreibeAus("Field " + fuerAnzeige(name) + " not found for Unterfallart " +
                std::to_string(ufa) + " and year " + std::to_string(jahr) +
                " (the host's year table)\n");
  } else {
    std::string text = "Kz " + fuerAnzeige(name) + " (Unterfallart " + std::to_string(ufa) +
                       ", year " + std::to_string(jahr) + ", the host's year table)\n";
    for (const JahresZeile* z : treffer) {
      text += "  " + monat(z->von) + " to " + monat(z->bis) + ": ";
      if (z->zeile != 0) {
        text += "line " +
                (z->zeileAbgeleitet ? "(" + std::to_string(z->zeile) + ", inferred)"
                                    : std::to_string(z->zeile)) +
                ", ";
      }
      text += "\"" + fuerAnzeige(z->text) + "\"\n";
      // The text shows the rate only for rows that are calculated with it, and the pair only when
      // it is not empty; the JSON gives both for each row.
      text += std::string("    value: ") + artName(z->art) +
              (z->minusErlaubt ? "" : ", never negative") +
              (*z->paar != '\0' ? std::string(", pair Kz ") + z->paar : std::string()) +
              "; Kz 83: " + rechnungName(z->rechnung) +
              (z->rechnung == Rechnung::kBerechnet ? " " + std::to_string(z->satz) + " %"
                                                   : std::string()) +
              "\n";
      text += std::string("    certainty: ") + tavo::regeln::getSicherheitText(z->sicherheit) +
              "; source: " + fuerAnzeige(z->quelle) + "\n";
    }
    schreibeAus(text);
  }
  // Failed output takes precedence over the result of the search, so a caller does not mistake it
  // for a missing field.
  if (!beendeAusgabe()) return kStatusFehler;
  return treffer.empty() ? kStatusBefunde : kStatusOk;
}

int zeigeJahresFormulare(int ufa, int jahr, bool json) {
  const std::vector<const JahresZeile*> zeilen = zeilenDesJahres(ufa, jahr);
  // A Kennzahl with several rows in the year counts once: rows for 81, 81 and 86 give 2.
  std::set<std::string> kennzahlen;
  bool abgeleitet = false;
  for (const JahresZeile* z : zeilen) {
    kennzahlen.insert(z->kz);
    // Goes by the certainty of the row as a whole; a row whose line number alone is inferred does
    // not set it.
    if (z->sicherheit == tavo::regeln::Sicherheit::kAbgeleitet) abgeleitet = true;
  }
  // Any kind other than 58 gets the second name, and a year without rows is reported with 0
  // Kennzahlen and no error, so callers must check both beforehand.
  const char* name = ufa == 58 ? "USt1A" : "USt1H";
  if (json) {
    JsonSchreiber j;
    j.beginListe().beginObjekt();
    j.schluessel("vordruckName").wert(name).schluessel("unterfallart").wert(ufa);
    j.schluessel("zeitraum").wert(std::to_string(jahr)).schluessel("source").wert("host");
    j.schluessel("kennzahlen").wert(static_cast<long>(kennzahlen.size()));
    j.schluessel("inferred").wahrheit(abgeleitet);
    j.endeObjekt().endeListe();
    schreibeAus(j.text() + "\n");
  } else {
    schreibeAus(std::string(name) + ": unterfallart " + std::to_string(ufa) + ", zeitraum " +
                std::to_string(jahr) + ", " + std::to_string(kennzahlen.size()) +
                " Kennzahlen, from the host's year table" +
                (abgeleitet ? " (some rows inferred)" : "") + "\n");
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace cli
}  // namespace tavo
