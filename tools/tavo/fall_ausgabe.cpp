#include "fall_ausgabe.h"

#include <vector>

#include "ausgabe.h"
#include "json_schreiber.h"
#include "tavo/feld_schluessel.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;

namespace {

std::string mehrzahl(long n, const char* einzahl, const char* mehrzahl) {
  return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

// The position of the field a finding names, or getFeldAnzahl() when the case
// holds no such field.
std::size_t findePosition(const tavo::data::TaVoSteuerFallBase& fall,
                          const PruefErgebnis::Fehler& f) {
  const std::size_t i = fall.getFeldPosition(f.index, f.feld, f.nr1, f.nr2);
  if (i < fall.getFeldAnzahl() || f.form != PruefErgebnis::Fehler::Form::kListe) return i;
  const FeldSchluesselListe liste(f.feld);
  if (liste.getSchluessel().size() != 1) return fall.getFeldAnzahl();
  const FeldSchluessel& s = liste.getSchluessel().front();
  return fall.getFeldPosition(s.index, s.name, s.nr1, s.nr2);
}

// The line of the field at position `i`; the case's line for a position the
// file does not hold (no field, or one the validation appended).
long zeileAn(const tavo::host::FallEintrag& e, std::size_t i) {
  return i < e.feldZeilen.size() ? e.feldZeilen[i] : e.zeile;
}

std::string position(int index, int nr1, int nr2) {
  if ((index == 0 || index == -1) && nr1 == 1 && nr2 == 1) {
    return index == -1 ? "[index -1]" : "";
  }
  return "[index " + std::to_string(index) + ", nr1 " + std::to_string(nr1) + ", nr2 " +
         std::to_string(nr2) + "]";
}

}  // namespace

std::string formatiereFallJson(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern) {
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall = *eintrag.fall;
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("file").wert(datei);
  j.schluessel("case").wert(eintrag.nummer);
  j.schluessel("line").wert(eintrag.zeile);
  j.schluessel("unterfallart").wert(fall.getUnterfallart().getCode());
  j.schluessel("zeitraum").wert(latin9ToUtf8(fall.getVeranlagungszeitraum().getWert()));
  j.schluessel("result").wert(ergebnis);
  j.schluessel("findings").beginListe();
  for (const PruefErgebnis::Fehler& f : befunde.getFehler()) {
    j.beginObjekt();
    j.schluessel("key").wert(latin9ToUtf8(f.schluessel));
    j.schluessel("number").wert(f.nummer);
    j.schluessel("text").wert(latin9ToUtf8(f.nummerText));
    j.schluessel("field").wert(latin9ToUtf8(f.feld));
    j.schluessel("index").wert(f.index);
    j.schluessel("nr1").wert(f.nr1);
    j.schluessel("nr2").wert(f.nr2);
    j.schluessel("line").wert(zeileAn(eintrag, findePosition(fall, f)));
    j.schluessel("message").wert(latin9ToUtf8(f.text));
    j.endeObjekt();
  }
  j.endeListe();
  if (mitFeldern) {
    j.schluessel("fields").beginListe();
    for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
      const FeldSchluessel& s = fall.getFeldSchluessel(i);
      j.beginObjekt();
      j.schluessel("name").wert(latin9ToUtf8(s.name));
      j.schluessel("index").wert(s.index);
      j.schluessel("nr1").wert(s.nr1);
      j.schluessel("nr2").wert(s.nr2);
      j.schluessel("value").wert(latin9ToUtf8(fall.getFeldWertAn(i)));
      j.endeObjekt();
    }
    j.endeListe();
  }
  j.endeObjekt();
  return j.text() + "\n";
}

std::string formatiereFallText(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern) {
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall = *eintrag.fall;
  const auto& liste = befunde.getFehler();
  const std::string dateiText = tavo::host::sanitizeUtf8(datei);
  std::string text = dateiText + ", case " + std::to_string(eintrag.nummer) +
                     ": Unterfallart " + std::to_string(fall.getUnterfallart().getCode()) +
                     ", Zeitraum " + fuerAnzeige(fall.getVeranlagungszeitraum().getWert()) + ": ";
  if (liste.empty()) {
    text += ergebnis == 0 ? "passed" : "not passed (result " + std::to_string(ergebnis) + ")";
  } else {
    text += mehrzahl(static_cast<long>(liste.size()), "finding", "findings");
    if (ergebnis != 1) text += " (result " + std::to_string(ergebnis) + ")";
  }
  text += "\n";
  for (const PruefErgebnis::Fehler& f : liste) {
    const std::size_t i = findePosition(fall, f);
    text += "  " + dateiText + ":" + std::to_string(zeileAn(eintrag, i)) + ": " + fuerAnzeige(f.schluessel) +
            " " + fuerAnzeige(f.nummerText) + ", field " + fuerAnzeige(f.feld);
    if (i < fall.getFeldAnzahl()) text += " = \"" + fuerAnzeige(fall.getFeldWertAn(i)) + "\"";
    text += ": " + fuerAnzeige(f.text) + "\n";
  }
  if (mitFeldern) {
    text += "  fields:\n";
    for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
      const FeldSchluessel& s = fall.getFeldSchluessel(i);
      text += "    " + fuerAnzeige(s.name) + position(s.index, s.nr1, s.nr2) + " = \"" +
              fuerAnzeige(fall.getFeldWertAn(i)) + "\"\n";
    }
  }
  return text;
}

std::string formatiereFehlerJson(const std::string& datei, int nummer, long zeile,
                                 const std::string& text) {
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("file").wert(datei);
  if (nummer > 0) j.schluessel("case").wert(nummer);
  j.schluessel("error").wert(zeile > 0 ? "line " + std::to_string(zeile) + ": " + text : text);
  j.endeObjekt();
  return j.text() + "\n";
}

std::string formatiereFehlerMeldung(const std::string& datei, int nummer, long zeile,
                                    const std::string& text) {
  std::string meldung = tavo::host::sanitizeUtf8(datei);
  if (zeile > 0) meldung += ":" + std::to_string(zeile);
  meldung += ": ";
  if (nummer > 0) meldung += "case " + std::to_string(nummer) + ": ";
  return meldung + text;
}

std::string formatiereBilanz(const Bilanz& b) {
  std::string text = mehrzahl(b.geprueft, "case", "cases") + " validated in " +
                     mehrzahl(b.dateien, "file", "files") + ": " + std::to_string(b.bestanden) +
                     " passed, " + std::to_string(b.mitBefunden) + " with findings";
  if (b.eingabeFehler > 0) text += ", " + mehrzahl(b.eingabeFehler, "input error", "input errors");
  for (const Bilanz::Verlust& v : b.verluste) {
    text += "; " + mehrzahl(v.faelle, "case", "cases") + " after line " + std::to_string(v.zeile) +
            " of " + tavo::host::sanitizeUtf8(v.datei) + " not read";
  }
  return text + "\n";
}

}  // namespace cli
}  // namespace tavo
