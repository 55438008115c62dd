/*
 * Turns the outcome of checking one case into text, a JSON line or the rows of a printed findings
 * page, and the totals of a run into a closing summary. Findings of the plug-in and of the host
 * are first gathered into one common list, which all three outputs render; text and page sort it
 * by line, JSON keeps the gathered order. Lines and file values come from the reader's entry, so
 * the case must still be held when a formatter runs. Input errors have formatters of their own,
 * and zaehleBefunde feeds the per-key counts that the summaries list.
 */
#include "fall_ausgabe.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "ausgabe.h"
#include "nachrechnung_ausgabe.h"
#include "tavo/feld_schluessel.h"
#include "tavo/meldungen.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/sitzung/json_schreiber.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;

namespace {

// The counts per message key, most frequent first (keys in byte order where
// equal).
std::vector<std::pair<std::string, long>> getNachHaeufigkeit(const Bilanz& b) {
  // The stable sort compares the counts alone and keeps the order of the copied pairs for equal
  // ones: a=1, b=3, c=1 becomes b, a, c.
  std::vector<std::pair<std::string, long>> liste(b.jeSchluessel.begin(), b.jeSchluessel.end());
  std::stable_sort(liste.begin(), liste.end(),
                   [](const auto& x, const auto& y) { return x.second > y.second; });
  return liste;
}

// Gives "1 case", but "0 cases" and "2 cases".
std::string mehrzahl(long n, const char* einzahl, const char* mehrzahl) {
  return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

// The position of the field a finding names, or getFeldAnzahl() when the case
// holds no such field.
std::size_t findePosition(const tavo::data::TaVoSteuerFallBase& fall,
                          const PruefErgebnis::Fehler& f) {
  const std::size_t i = fall.getFeldPosition(f.index, f.feld, f.nr1, f.nr2);
  // The name is first tried as it stands. A finding of the form kListe may carry a written list of
  // keys in place of a name, and that is parsed in the second attempt.
  if (i < fall.getFeldAnzahl() || f.form != PruefErgebnis::Fehler::Form::kListe) return i;
  const FeldSchluesselListe liste(f.feld);
  // A list of several keys points to no single field, so it counts as not found, and the finding
  // is shown at the line of the case.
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
  // The usual position, index 0 with both numbers 1, is left out to keep the output short. Index
  // -1 is shown by itself; anything else in full, such as "[index 2, nr1 1, nr2 1]".
  if ((index == 0 || index == -1) && nr1 == 1 && nr2 == 1) {
    return index == -1 ? "[index -1]" : "";
  }
  return "[index " + std::to_string(index) + ", nr1 " + std::to_string(nr1) + ", nr2 " +
         std::to_string(nr2) + "]";
}

// What the plug-in names a finding about the whole return by.
constexpr char kPlatzhalter[] = "???????";

// Decides between "Kz 83" and "field NAME" in the text output. The empty name is ruled out
// explicitly, because all_of is true for an empty range.
bool istKennzahl(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value at position `i` as the file holds it, in UTF-8; false for a
// field the file does not hold.
bool dateiWert(const tavo::host::FallEintrag& e, std::size_t i, std::string* wert) {
  // Both limits are needed: a position past the recorded lines was not in the file, and one past
  // the fields of the case must not be read.
  if (i >= e.feldZeilen.size() || i >= e.fall->getFeldAnzahl()) return false;
  // Where the reader kept a text of its own for the field, that one is shown, already in UTF-8;
  // otherwise the value held by the case is converted.
  const auto text = e.feldTexte.find(i);
  *wert = text != e.feldTexte.end() ? text->second : latin9ToUtf8(e.fall->getFeldWertAn(i));
  return true;
}

// The plug-in's messages often end in a blank.
std::string ohneEndLeer(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// ANSI colours where asked for.
struct Farben {
  // When false, the text passes through unchanged, so the callers need no second branch for plain
  // output.
  bool an;
  std::string operator()(const char* code, const std::string& text) const {
    return an ? std::string("\x1b[") + code + "m" + text + "\x1b[0m" : text;
  }
};
constexpr const char* kFett = "1";
constexpr const char* kRot = "1;31";
constexpr const char* kGruen = "32";
constexpr const char* kGrau = "2";

// One finding as the output shows it: the plug-in's, or the host's own of
// validate --arithmetic (those have no number and name a Kennzahl of the case).
struct Sicht {
  const char* quelle;      // "plugin" or "host"
  std::string schluessel;  // ISO 8859-15
  // Points into the PruefErgebnis the list was built from, which therefore has to outlive it. Null
  // marks a finding of the host, and the formatters choose by that what they print.
  const PruefErgebnis::Fehler* plugin = nullptr;
  std::string feld;
  int index = 0, nr1 = 1, nr2 = 1;
  std::string meldung;                // ISO 8859-15
  std::size_t position = 0;           // of its field in the case; getFeldAnzahl() when none
  const char* bezeichnung = nullptr;  // the host's form's text of its Kennzahl, if any
};

// The plug-in's findings come first, the host's after them; the stable sorts of the callers keep
// that order within a line. Either source may be null and is then left out.
std::vector<Sicht> sammleBefunde(const tavo::host::FallEintrag& eintrag,
                                 const PruefErgebnis* befunde,
                                 const tavo::nachrechnung::Nachrechnung* nachrechnung) {
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall = *eintrag.fall;
  std::vector<Sicht> liste;
  if (befunde != nullptr) {
    for (const PruefErgebnis::Fehler& f : befunde->getFehler()) {
      // The values are given in the order of the members of Sicht, so a member added or moved
      // there has to be followed here and in the host's branch below.
      Sicht s{"plugin", f.schluessel,          &f, f.feld, f.index, f.nr1, f.nr2,
              f.text,   findePosition(fall, f)};
      liste.push_back(std::move(s));
    }
  }
  if (nachrechnung != nullptr) {
    for (const tavo::nachrechnung::Befund& b : nachrechnung->befunde) {
      // The host's rules name the whole return with the empty field.
      const std::string feld = b.feld.empty() ? std::string(kPlatzhalter) : b.feld;
      // A host finding has no index or numbers of its own, so the first position of the field is
      // used. For the whole return the placeholder stands in as the name, and there is no label.
      Sicht s{tavo::nachrechnung::Befund::kQuelle,
              b.schluessel,
              nullptr,
              feld,
              0,
              1,
              1,
              b.meldung,
              fall.getFeldPosition(0, feld, 1, 1),
              b.feld.empty() ? nullptr : tavo::regeln::getBezeichnung(fall, b.feld)};
      liste.push_back(std::move(s));
    }
  }
  return liste;
}

}  // namespace

// Brings the host's findings together in the Nachrechnung, so that the formatters need to look in
// one place, and returns what the output says about the rules. Without a Nachrechnung nothing is
// moved and the name is left unset, and the JSON then has no "rules".
Regelquelle uebernimmHostBefunde(tavo::sitzung::Ergebnis* ergebnis) {
  Regelquelle regeln;
  if (ergebnis->quelle == tavo::sitzung::Quelle::kHost && ergebnis->nachrechnung) {
    std::vector<tavo::nachrechnung::Befund>& ziel = ergebnis->nachrechnung->befunde;
    // Put in front, so that the findings of the rules are listed before those of the arithmetic.
    ziel.insert(ziel.begin(), std::make_move_iterator(ergebnis->hostBefunde.begin()),
                std::make_move_iterator(ergebnis->hostBefunde.end()));
    // The elements have been moved from and their contents can no longer be relied on, hence the
    // clearing.
    ergebnis->hostBefunde.clear();
    regeln = {tavo::sitzung::getQuellenName(ergebnis->quelle), ergebnis->abgeleitet};
  } else if (ergebnis->nachrechnung) {
    regeln.name = tavo::sitzung::getQuellenName(ergebnis->quelle);
  }
  return regeln;
}

// A name that is valid UTF-8 is returned as it is and `bytes` stays empty, which JsonDatei takes
// as the sign to write no "file_bytes". Otherwise the result is a cleaned-up name for display, and
// `bytes` holds the exact name in Base64.
std::string getJsonDateiName(const std::string& datei, std::string* bytes) {
  bytes->clear();
  if (istUtf8(datei)) return datei;
  static const char kZeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < datei.size(); i += 3) {
    // Three bytes become four characters of six bits. The single byte 0xE4 gives the block
    // 0xE40000, the sextets 57 and 0, and with the padding "5A==". The casts to unsigned char keep
    // bytes above 127 from turning negative and spoiling the upper bits.
    unsigned long block = static_cast<unsigned char>(datei[i]) << 16;
    if (i + 1 < datei.size())
      block |= static_cast<unsigned long>(static_cast<unsigned char>(datei[i + 1])) << 8;
    if (i + 2 < datei.size()) block |= static_cast<unsigned char>(datei[i + 2]);
    *bytes += kZeichen[(block >> 18) & 63];
    *bytes += kZeichen[(block >> 12) & 63];
    *bytes += i + 1 < datei.size() ? kZeichen[(block >> 6) & 63] : '=';
    *bytes += i + 2 < datei.size() ? kZeichen[block & 63] : '=';
  }
  return tavo::host::sanitizeUtf8(datei);
}

// Builds the members that name the file once, ready to be spliced into the object of each case of
// that file; the check of the name and its encoding are then not repeated.
JsonDatei::JsonDatei(const std::string& datei) {
  std::string bytes;
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("file").wert(getJsonDateiName(datei, &bytes));
  if (!bytes.empty()) j.schluessel("file_bytes").wert(bytes);
  j.endeObjekt();
  // The members without the braces of their object.
  mitglieder_ = j.text().substr(1, j.text().size() - 2);
}

// Writes the values as the case holds them now, not the reader's texts that the findings show, and
// includes fields the validation may have appended.
void schreibeFelderJson(JsonSchreiber& j, const tavo::data::TaVoSteuerFallBase& fall) {
  j.beginListe();
  for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
    const FeldSchluessel& s = fall.getFeldSchluessel(i);
    j.beginObjekt();
    j.schluessel("name").wertLatin9(s.name);
    j.schluessel("index").wert(s.index);
    j.schluessel("nr1").wert(s.nr1);
    j.schluessel("nr2").wert(s.nr2);
    j.schluessel("value").wertLatin9(fall.getFeldWertAn(i));
    j.endeObjekt();
  }
  j.endeListe();
}

// Writes the objects alone; the caller has to open the list before and close it after.
void schreibeBefundeJson(JsonSchreiber& j, const tavo::host::FallEintrag& eintrag,
                         const PruefErgebnis* befunde,
                         const tavo::nachrechnung::Nachrechnung* nachrechnung,
                         const FormularAufbau* aufbau) {
  for (const Sicht& f : sammleBefunde(eintrag, befunde, nachrechnung)) {
    const std::size_t i = f.position;
    j.beginObjekt();
    j.schluessel("key").wertLatin9(f.schluessel);
    // The source is named only when the host's arithmetic or rules took part; without them all
    // findings are the plug-in's.
    if (nachrechnung != nullptr) j.schluessel("source").wert(f.quelle);
    if (f.plugin != nullptr) {
      j.schluessel("number").wert(f.plugin->nummer);
      j.schluessel("text").wertLatin9(f.plugin->nummerText);
    }
    j.schluessel("field").wertLatin9(f.feld);
    j.schluessel("index").wert(f.index);
    j.schluessel("nr1").wert(f.nr1);
    j.schluessel("nr2").wert(f.nr2);
    // Falls back to the line of the case when the finding names no field of the file.
    j.schluessel("line").wert(zeileAn(eintrag, i));
    j.schluessel("label");
    // A finding about the whole return has no field to label, so the label is null; a field
    // without a known label repeats its name instead.
    if (f.feld == kPlatzhalter) {
      j.null();
    } else {
      // The host's form of the year names the host's findings of its years.
      j.wertLatin9(f.bezeichnung != nullptr ? std::string(f.bezeichnung)
                   : aufbau != nullptr      ? aufbau->getBezeichnung(f.feld)
                                            : f.feld);
    }
    std::string wert;
    j.schluessel("value");
    // null tells a field that is not in the file from one that stands there with an empty value.
    if (dateiWert(eintrag, i, &wert)) {
      j.wert(wert);
    } else {
      j.null();
    }
    j.schluessel("message").wertLatin9(f.meldung);
    j.endeObjekt();
  }
}

std::string formatiereFallJson(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung,
                               const Regelquelle& regeln) {
  // For a single case; a caller with many cases of one file can build the JsonDatei itself and
  // pass it to the overload below.
  return formatiereFallJson(JsonDatei(datei), eintrag, ergebnis, befunde, mitFeldern, aufbau,
                            nachrechnung, regeln);
}

std::string formatiereFallJson(const JsonDatei& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, bool mitFeldern,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung,
                               const Regelquelle& regeln) {
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall = *eintrag.fall;
  JsonSchreiber j;
  j.beginObjekt();
  // The file members go in as finished JSON text and have to be the first in the object, before
  // "case".
  j.roh(datei.mitglieder());
  j.schluessel("case").wert(eintrag.nummer);
  j.schluessel("line").wert(eintrag.zeile);
  j.schluessel("unterfallart").wert(fall.getUnterfallart().getCode());
  j.schluessel("zeitraum").wertLatin9(fall.getVeranlagungszeitraum().getWert());
  j.schluessel("finanzamt").wert(fall.getFinanzamtsnummer());
  j.schluessel("version").wertLatin9(fall.getVersion());
  j.schluessel("result").wert(ergebnis);
  // The optional members appear only when they say something: "rules" with a known name,
  // "inferred" when it is true, "arithmetic" and "fields" when asked for.
  if (regeln.name != nullptr) j.schluessel("rules").wert(regeln.name);
  if (regeln.abgeleitet) j.schluessel("inferred").wahrheit(true);
  j.schluessel("findings").beginListe();
  schreibeBefundeJson(j, eintrag, &befunde, nachrechnung, aufbau);
  j.endeListe();
  if (nachrechnung != nullptr) schreibeErgebnisJson(j.schluessel("arithmetic"), *nachrechnung);
  if (mitFeldern) {
    j.schluessel("fields");
    schreibeFelderJson(j, fall);
  }
  j.endeObjekt();
  return j.nimmZeile();
}

// Gives one line per finding and the notes after them. An empty result means there is nothing to
// show, which is the case for a passed one unless art.bestandene is set.
std::string formatiereFallText(const std::string& datei, const tavo::host::FallEintrag& eintrag,
                               int ergebnis, const PruefErgebnis& befunde, const TextArt& art,
                               const FormularAufbau* aufbau,
                               const tavo::nachrechnung::Nachrechnung* nachrechnung,
                               const Regelquelle& regeln) {
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall = *eintrag.fall;
  const Farben farbe{art.farbe};
  const std::string dateiText = nameFuerAnzeige(datei);
  const auto ort = [&](long zeile) {
    return farbe(kFett, dateiText + ":" + std::to_string(zeile) + ":");
  };
  const std::string fallText = "case " + std::to_string(eintrag.nummer);
  // In line order for a reader of the file; the plug-in's order (and the
  // host's after it) where the lines are equal.
  std::vector<Sicht> liste = sammleBefunde(eintrag, &befunde, nachrechnung);
  std::stable_sort(liste.begin(), liste.end(), [&eintrag](const Sicht& a, const Sicht& b) {
    return zeileAn(eintrag, a.position) < zeileAn(eintrag, b.position);
  });
  std::string text;
  if (liste.empty()) {
    // A result other than 0 without any finding still has to be seen, or the case would look as if
    // it had passed.
    if (ergebnis != 0) {
      text = ort(eintrag.zeile) + " " + fallText + ": " +
             farbe(kRot, "not passed (result " + std::to_string(ergebnis) + ")") + "\n";
    } else if (art.bestandene) {
      // The null test comes first, since a std::string must not be built from a null pointer.
      const bool host = regeln.name != nullptr && std::string(regeln.name) == "host";
      text = ort(eintrag.zeile) + " " + fallText + ": " +
             farbe(kGruen, host ? "passed (host rules)" : "passed") + "\n";
    }
  }
  for (const Sicht& f : liste) {
    const std::size_t i = f.position;
    text += ort(zeileAn(eintrag, i)) + " " + fallText + ", ";
    if (f.feld == kPlatzhalter) {
      text += "whole return";
    } else {
      text += (istKennzahl(f.feld) ? "Kz " : "field ") + fuerAnzeige(f.feld) +
              position(f.index, f.nr1, f.nr2);
      const std::string bezeichnung = f.bezeichnung != nullptr ? std::string(f.bezeichnung)
                                      : aufbau != nullptr      ? aufbau->getBezeichnung(f.feld)
                                                               : f.feld;
      // Without a label the lookup falls back to the field name, which stands in the line already
      // and is not printed twice.
      if (bezeichnung != f.feld) text += " \"" + fuerAnzeige(bezeichnung) + "\"";
      std::string wert;
      // The value is UTF-8 at this point, like the file name, and goes through the same function;
      // the strings of the finding itself are ISO 8859-15 and go through fuerAnzeige.
      if (dateiWert(eintrag, i, &wert)) text += " = \"" + nameFuerAnzeige(wert) + "\"";
    }
    // A plug-in finding shows its number text after the key; a host finding has no number and
    // shows its source in brackets.
    const std::string schluessel =
        f.plugin != nullptr ? fuerAnzeige(f.schluessel) + " " + fuerAnzeige(f.plugin->nummerText)
                            : fuerAnzeige(f.schluessel) + " (" + f.quelle + ")";
    text += ": " + farbe(kRot, schluessel) + ": " + fuerAnzeige(ohneEndLeer(f.meldung)) + "\n";
  }
  // With findings the expected result is 1, so any other value is worth a line: findings with the
  // result 2 add "the validation returned 2".
  if (ergebnis != 1 && befunde.hatFehler()) {
    text += ort(eintrag.zeile) + " " + fallText + ": " +
            farbe(kGrau, "the validation returned " + std::to_string(ergebnis)) + "\n";
  }
  // An empty text means a passed case that is to stay silent; the note, and the list of fields
  // below, must not make it appear after all.
  if (regeln.abgeleitet && !text.empty()) {
    text += ort(eintrag.zeile) + " " + fallText + ": " +
            farbe(kGrau,
                  "inferred: some rows of this year's form are carried over from a neighbouring "
                  "year, not sourced (docs/years.md)") +
            "\n";
  }
  if (art.mitFeldern && !text.empty()) {
    text += ort(eintrag.zeile) + " " + fallText + ": fields:\n";
    for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
      const FeldSchluessel& s = fall.getFeldSchluessel(i);
      text += "    " + fuerAnzeige(s.name) + position(s.index, s.nr1, s.nr2) + " = \"" +
              fuerAnzeige(fall.getFeldWertAn(i)) + "\"\n";
    }
  }
  return text;
}

// Gives the rows of the findings page in ISO 8859-15. `befunde`, `aufbau` and `nachrechnung` may
// be null: cases under the host's rules come without the first two. A passed case without findings
// gives an empty list.
std::vector<tavo::druck::BefundZeile> formatiereBefundZeilen(
    const tavo::host::FallEintrag& eintrag, int ergebnis, const PruefErgebnis* befunde,
    const FormularAufbau* aufbau, const tavo::nachrechnung::Nachrechnung* nachrechnung,
    const Regelquelle& regeln) {
  std::vector<Sicht> liste = sammleBefunde(eintrag, befunde, nachrechnung);
  std::stable_sort(liste.begin(), liste.end(), [&eintrag](const Sicht& a, const Sicht& b) {
    return zeileAn(eintrag, a.position) < zeileAn(eintrag, b.position);
  });
  std::vector<tavo::druck::BefundZeile> zeilen;
  for (const Sicht& f : liste) {
    tavo::druck::BefundZeile z;
    z.zeile = std::to_string(zeileAn(eintrag, f.position));
    if (f.feld == kPlatzhalter) {
      z.bezeichnung = "ganze Anmeldung";
    } else {
      z.kz = f.feld + position(f.index, f.nr1, f.nr2);
      const std::string bezeichnung = f.bezeichnung != nullptr ? std::string(f.bezeichnung)
                                      : aufbau != nullptr      ? aufbau->getBezeichnung(f.feld)
                                                               : f.feld;
      // The name is in the `kz` column already, so the label column stays empty when no label is
      // known.
      if (bezeichnung != f.feld) z.bezeichnung = bezeichnung;
      std::string wert;
      // dateiWert answers in UTF-8, so the value is converted back for the page.
      if (dateiWert(eintrag, f.position, &wert)) z.wert = tavo::host::utf8ToLatin9(wert);
    }
    // The message ends in the key and its origin in brackets: the number text for the plug-in, ",
    // Host" for the host.
    z.meldung = ohneEndLeer(f.meldung) + " (" + f.schluessel +
                (f.plugin != nullptr ? " " + f.plugin->nummerText : std::string(", Host")) + ")";
    zeilen.push_back(std::move(z));
  }
  const bool hatFehler = befunde != nullptr && befunde->hatFehler();
  // The result 1 with findings needs no further word. The row is added for 1 without any finding,
  // so that the page is not empty, and for a value such as 2 beside the plug-in's findings.
  if (ergebnis != 0 && (zeilen.empty() || (ergebnis != 1 && hatFehler))) {
    tavo::druck::BefundZeile z;
    // The literal is split because the "f" after the escape is a hex digit and would be read as
    // part of it. The same holds for the "b" in the row about the neighbouring year.
    z.meldung =
        "Die Pr\xFC"
        "fung lieferte " +
        std::to_string(ergebnis) + ".";
    zeilen.push_back(std::move(z));
  }
  // Qualifies the rows above it, so it is not added to an empty list, which would otherwise give a
  // passed case a findings page.
  if (regeln.abgeleitet && !zeilen.empty()) {
    tavo::druck::BefundZeile z;
    z.meldung =
        "Einige Zeilen des Vordrucks dieses Jahres sind aus einem Nachbarjahr \xFC"
        "bernommen, nicht belegt.";
    zeilen.push_back(std::move(z));
  }
  return zeilen;
}

// Derives the code from the wording of the message, so a reworded message can change its code
// without any error showing. What matches no pattern is given as "xml-syntax".
const char* getFehlerCode(const std::string& text) {
  // The reader's messages, by what they begin or hold; first match wins.
  static const struct {
    // Narrow patterns have to stand above the broad ones: "closes no open element" would otherwise
    // be caught by "element" and become "structure". A text that holds both "attribute" and
    // "element" gets "attribute", the earlier of the two.
    const char* teil;
    const char* code;
  } kMuster[] = {
      {"the validation", "validation"},  // the service's own failure, whatever it says
      {"the data part is encrypted", "encrypted"},
      {"the byte 0x", "encoding"},
      {"byte-order mark", "encoding"},
      {"a bare \"&\"", "xml-syntax"},
      {"the entity ", "xml-syntax"},
      {"is not closed before", "xml-syntax"},
      {"closes no open element", "xml-syntax"},
      {"the file ends ", "xml-syntax"},
      {"are not supported for", kCodeArtJahr},
      {"cannot open the file", "io"},
      {"cannot read the file", "io"},
      {"no *.xml file", "io"},
      {"cannot list", "io"},
      {"appears twice", "duplicate-field"},
      {"is no period code", "attribute"},
      {"on Anmeldungssteuern", "attribute"},
      {"is not a four-digit year", "attribute"},
      {"is not a two-digit period code", "attribute"},
      {"is not of the 13-digit form", "attribute"},
      {" has no ", "structure"},
      {"holds no return", "structure"},
      {"a second return", "structure"},
      {"encoding", "encoding"},
      {"UTF-8", "encoding"},
      {"UTF-16", "encoding"},
      {"document type", "doctype"},
      {"not well-formed", "xml-syntax"},
      {"ends before", "xml-syntax"},
      {"no root element", "xml-syntax"},
      {"the file is empty", "xml-syntax"},
      {"the file is not XML", "xml-syntax"},
      {"more than", "limit"},
      {"longer than", "limit"},
      {"too long", "limit"},
      {"too deep", "limit"},
      {"attribute", "attribute"},
      {"unterfallart ", "attribute"},
      {"zeitraum ", "attribute"},
      {"finanzamt ", "attribute"},
      {"svz ", "attribute"},
      {"the Feld ", "attribute"},
      {"no validation service", kCodeArtJahr},
      {"is not supported", kCodeArtJahr},
      {"element", "structure"},
      {"text outside", "structure"},
      {"entity", "structure"},
  };
  for (const auto& m : kMuster) {
    if (text.find(m.teil) != std::string::npos) return m.code;
  }
  return "xml-syntax";
}

std::string formatiereFehlerJson(const std::string& datei, int nummer, long zeile,
                                 const std::string& text, const char* code) {
  return formatiereFehlerJson(JsonDatei(datei), nummer, zeile, text, code);
}

// `code` overrides the derived one when it is not null. A number of 0 leaves out "case", and a
// line that is not known is written as 0, so that "line" is present in the object either way.
std::string formatiereFehlerJson(const JsonDatei& datei, int nummer, long zeile,
                                 const std::string& text, const char* code) {
  JsonSchreiber j;
  j.beginObjekt();
  j.roh(datei.mitglieder());
  if (nummer > 0) j.schluessel("case").wert(nummer);
  j.schluessel("line").wert(zeile > 0 ? zeile : 0L);
  // Derived from the bare text; the line prefix is added for "error" only.
  j.schluessel("code").wert(code != nullptr ? code : getFehlerCode(text));
  j.schluessel("error").wert(
      zeile > 0
          ? tavo::host::formatMeldung(tavo::host::Meldung::kZeilenAngabe, {std::to_string(zeile)}) +
                text
          : text);
  j.endeObjekt();
  return j.nimmZeile();
}

// Gives "fall.xml:12: case 3: TEXT". The line and the case are left out when they are 0, as for a
// file that cannot be opened.
std::string formatiereFehlerMeldung(const std::string& datei, int nummer, long zeile,
                                    const std::string& text, bool farbig) {
  const Farben farbe{farbig};
  std::string ort = nameFuerAnzeige(datei);
  if (zeile > 0) ort += ":" + std::to_string(zeile);
  std::string meldung = farbe(kFett, ort + ":") + " ";
  if (nummer > 0) meldung += "case " + std::to_string(nummer) + ": ";
  return meldung + farbe(kRot, nameFuerAnzeige(text));
}

// Adds to the totals of earlier cases, so the Bilanz must not be reset between them. The keys are
// stored in UTF-8, because the summaries write them without converting.
void zaehleBefunde(const PruefErgebnis& befunde,
                   const tavo::nachrechnung::Nachrechnung* nachrechnung, Bilanz* bilanz) {
  for (const PruefErgebnis::Fehler& f : befunde.getFehler()) {
    ++bilanz->befunde;
    ++bilanz->jeSchluessel[latin9ToUtf8(f.schluessel)];
  }
  if (nachrechnung == nullptr) return;
  for (const tavo::nachrechnung::Befund& b : nachrechnung->befunde) {
    ++bilanz->befunde;
    ++bilanz->jeSchluessel[latin9ToUtf8(b.schluessel)];
  }
}

// Three cases of one file, one of them with four findings, give "3 cases validated in 1 file: 2
// passed, 1 with findings (4 findings)". The parts in brackets, the errors and the losses appear
// only when there are some.
std::string formatiereBilanz(const Bilanz& b, bool statistik) {
  std::string text = mehrzahl(b.geprueft, "case", "cases") + " validated in " +
                     mehrzahl(b.dateien, "file", "files");
  if (b.ungelesen > 0) {
    text += " (" + mehrzahl(b.ungelesen, "file", "files") + " could not be read)";
  }
  text += ": " + std::to_string(b.bestanden) + " passed, " + std::to_string(b.mitBefunden) +
          " with findings";
  if (b.befunde > 0) text += " (" + mehrzahl(b.befunde, "finding", "findings") + ")";
  if (b.eingabeFehler > 0) text += ", " + mehrzahl(b.eingabeFehler, "input error", "input errors");
  for (const Bilanz::Verlust& v : b.verluste) {
    text += "; " + mehrzahl(v.faelle, "case", "cases") + " after line " + std::to_string(v.zeile) +
            " of " + nameFuerAnzeige(v.datei) + " not read";
  }
  text += "\n";
  return statistik ? text + formatiereStatistik(b) : text;
}

std::string formatiereStatistik(const Bilanz& b) {
  if (b.jeSchluessel.empty()) return std::string();
  std::string text = "Findings by message key:\n";
  for (const auto& paar : getNachHaeufigkeit(b)) {
    const std::string zahl = std::to_string(paar.second);
    // Right-aligns the counts to seven places: "42" gets five blanks. The comparison guards the
    // subtraction, which is unsigned and would wrap around for a longer number.
    text += std::string(zahl.size() < 7 ? 7 - zahl.size() : 0, ' ') + zahl + "  " +
            nameFuerAnzeige(paar.first) + "\n";
  }
  return text;
}

// Unlike the text summary it writes zero counts as well, so that the members are the same for
// every run.
std::string formatiereBilanzJson(const Bilanz& b) {
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("summary").beginObjekt();
  j.schluessel("files").wert(b.dateien);
  j.schluessel("files_not_read").wert(b.ungelesen);
  j.schluessel("cases").wert(b.geprueft);
  j.schluessel("passed").wert(b.bestanden);
  j.schluessel("with_findings").wert(b.mitBefunden);
  j.schluessel("findings").wert(b.befunde);
  j.schluessel("input_errors").wert(b.eingabeFehler);
  // The text names the losses file by file; here they are added up to one number.
  long nichtGelesen = 0;
  for (const Bilanz::Verlust& v : b.verluste) nichtGelesen += v.faelle;
  j.schluessel("cases_not_read").wert(nichtGelesen);
  j.schluessel("by_key").beginListe();
  for (const auto& paar : getNachHaeufigkeit(b)) {
    j.beginObjekt();
    j.schluessel("key").wert(paar.first);
    j.schluessel("count").wert(paar.second);
    j.endeObjekt();
  }
  j.endeListe();
  j.endeObjekt();
  // Closes the outer object, after the one of "summary".
  j.endeObjekt();
  return j.nimmZeile();
}

}  // namespace cli
}  // namespace tavo
