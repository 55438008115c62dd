/*
 * Turns a list of named, typed values into JSON members or into text, choosing the form by the
 * type each variant holds. Both text functions share alsText, which passes texts through
 * fuerAnzeige; the JSON path converts them with latin9ToUtf8 and needs an object already open in
 * the writer.
 */
#include "mitglieder.h"

#include "ausgabe.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {
namespace {

std::string alsText(const MitgliedWert& wert, bool zitiert) {
  if (const long* zahl = std::get_if<long>(&wert)) return std::to_string(*zahl);
  if (const bool* ja = std::get_if<bool>(&wert)) return *ja ? "true" : "false";
  if (const std::string* text = std::get_if<std::string>(&wert)) {
    return zitiert ? "\"" + fuerAnzeige(*text) + "\"" : fuerAnzeige(*text);
  }
  std::string liste = "[";
  const char* komma = "";
  // A list is the only alternative left; a type added to MitgliedWert without its own branch above
  // would make std::get throw here.
  for (const std::string& w : std::get<std::vector<std::string>>(wert)) {
    liste += komma + ("\"" + fuerAnzeige(w) + "\"");
    komma = ", ";
  }
  return liste + "]";
}

}  // namespace

void schreibeMitglieder(JsonSchreiber& j, const Mitglieder& mitglieder) {
  for (const Mitglied& m : mitglieder) {
    j.schluessel(m.name);
    if (const long* zahl = std::get_if<long>(&m.wert)) {
      j.wert(*zahl);
    } else if (const bool* ja = std::get_if<bool>(&m.wert)) {
      j.wahrheit(*ja);
    } else if (const std::string* text = std::get_if<std::string>(&m.wert)) {
      j.wert(tavo::host::latin9ToUtf8(*text));
    } else {
      j.beginListe();
      for (const std::string& w : std::get<std::vector<std::string>>(m.wert)) {
        j.wert(tavo::host::latin9ToUtf8(w));
      }
      j.endeListe();
    }
  }
}

std::string mitgliederAlsZeilen(const Mitglieder& mitglieder) {
  std::string text;
  for (const Mitglied& m : mitglieder) {
    std::string zeile = "  " + m.name + ":";
    // Pads the label to 20 characters: "name" makes "  name:", 7 long, so 13 spaces follow. A
    // longer label still gets one space.
    zeile += std::string(zeile.size() < 20 ? 20 - zeile.size() : 1, ' ');
    text += zeile + alsText(m.wert, false) + "\n";
  }
  return text;
}

std::string mitgliederAlsZeile(const Mitglieder& mitglieder, bool ohneZitat) {
  std::string text;
  const char* trenner = "";
  for (const Mitglied& m : mitglieder) {
    text += trenner + m.name + " " + alsText(m.wert, !ohneZitat);
    trenner = ", ";
  }
  return text;
}

}  // namespace cli
}  // namespace tavo
