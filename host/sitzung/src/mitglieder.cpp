/*
 * Turns one list of named values into JSON through a JsonSchreiber or into display text, as an
 * indented outline or a single line. Each walk branches on the type held in MitgliedWert and
 * recurses into objects and lists of objects. The JSON side converts names and texts from ISO
 * 8859-15 to UTF-8, while the text side passes them through fuerAnzeige. An outline takes two
 * passes over the same list: the first finds the value column, the second writes with it.
 */
#include "tavo/sitzung/mitglieder.h"

#include <algorithm>

#include "tavo/sitzung/anzeige.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace sitzung {
namespace {

using tavo::host::latin9ToUtf8;

// Values begin at this column at the least, and all in one column.
constexpr std::size_t kWertSpalte = 20;

// Whether `wert` is written on its label's line: a number, a truth, a text
// or a list of texts or numbers.
bool istSchlicht(const MitgliedWert& wert) {
  // Tests for the two nested alternatives only, so a new alternative in MitgliedWert counts as
  // plain here until it is named, and alsText must then know it.
  return !std::holds_alternative<Mitglieder>(wert) &&
         !std::holds_alternative<std::vector<Mitglieder>>(wert);
}

// An empty object counts as plain too, since all_of holds for an empty range.
bool nurSchlicht(const Mitglieder& mitglieder) {
  return std::all_of(mitglieder.begin(), mitglieder.end(),
                     [](const Mitglied& m) { return istSchlicht(m.wert); });
}

// A plain value as text; an object or a list of objects is left to the caller.
std::string alsText(const MitgliedWert& wert, bool zitiert) {
  if (const long* zahl = std::get_if<long>(&wert)) return std::to_string(*zahl);
  if (const bool* ja = std::get_if<bool>(&wert)) return *ja ? "true" : "false";
  if (const std::string* text = std::get_if<std::string>(&wert)) {
    // Only a text standing alone can go without quotes; texts inside a list get them regardless of
    // `zitiert`, so that a comma in a text cannot be taken for a separator.
    return zitiert ? "\"" + fuerAnzeige(*text) + "\"" : fuerAnzeige(*text);
  }
  // Whatever is neither list type would come out as "[]", just like an empty list, so callers ask
  // istSchlicht first.
  std::string liste = "[";
  const char* komma = "";
  if (const auto* texte = std::get_if<std::vector<std::string>>(&wert)) {
    for (const std::string& w : *texte) {
      // The parentheses make a std::string first; `komma` is a plain char pointer and could not be
      // added to a literal.
      liste += komma + ("\"" + fuerAnzeige(w) + "\"");
      komma = ", ";
    }
  } else if (const auto* zahlen = std::get_if<std::vector<long>>(&wert)) {
    for (const long z : *zahlen) {
      liste += komma + std::to_string(z);
      komma = ", ";
    }
  }
  return liste + "]";
}

// Writes an outline with every plain value in one column, far enough in for
// the longest label.
class Gliederung {
 public:
  // The column is fixed once, from the outermost indent, and holds through the recursion. schreibe
  // must therefore start with the same list and indent that were measured here.
  Gliederung(const Mitglieder& mitglieder, std::size_t einzug)
      : spalte_(std::max(kWertSpalte, breite(mitglieder, einzug))) {}

  std::string schreibe(const Mitglieder& mitglieder, std::size_t einzug) const {
    std::string text;
    for (const Mitglied& m : mitglieder) {
      if (istSchlicht(m.wert)) {
        text += beschriftung(m.name, einzug) + alsText(m.wert, false) + "\n";
      } else if (const auto* objekt = std::get_if<Mitglieder>(&m.wert)) {
        if (objekt->empty()) {
          text += beschriftung(m.name, einzug) + "none\n";
        } else {
          // An object's label stands alone on its line, and its members follow two columns further
          // in; an empty one says "none" instead, as a bare label would look cut off.
          text += std::string(einzug, ' ') + fuerAnzeige(m.name) + ":\n" +
                  schreibe(*objekt, einzug + 2);
        }
      } else {
        const auto& objekte = std::get<std::vector<Mitglieder>>(m.wert);
        text += beschriftung(m.name, einzug) + std::to_string(objekte.size()) + "\n";
        // An empty list passes this test as well and adds nothing below its count of 0. One object
        // with a nested value is enough to turn the whole list into numbered blocks.
        if (std::all_of(objekte.begin(), objekte.end(), nurSchlicht)) {
          for (const Mitglieder& o : objekte) {
            text += std::string(einzug + 2, ' ') + mitgliederAlsZeile(o, true) + "\n";
          }
        } else {
          text += nummerierteBloecke(objekte, einzug);
        }
      }
    }
    return text;
  }

 private:
  // The column that the labels of `mitglieder` at `einzug` and below need.
  static std::size_t breite(const Mitglieder& mitglieder, std::size_t einzug) {
    std::size_t b = 0;
    for (const Mitglied& m : mitglieder) {
      // The 2 stands for the colon and at least one space: a name of 21 characters at indent 4
      // needs column 27, which then beats kWertSpalte.
      b = std::max(b, einzug + fuerAnzeige(m.name).size() + 2);
      if (const auto* objekt = std::get_if<Mitglieder>(&m.wert)) {
        b = std::max(b, breite(*objekt, einzug + 2));
      } else if (const auto* objekte = std::get_if<std::vector<Mitglieder>>(&m.wert)) {
        for (const Mitglieder& o : *objekte) {
          if (!nurSchlicht(o) || o.empty()) b = std::max(b, breite(o, einzug + 4));
        }
      }
    }
    return b;
  }

  std::string beschriftung(const std::string& name, std::size_t einzug) const {
    std::string zeile = std::string(einzug, ' ') + fuerAnzeige(name) + ":";
    // A label that already reaches the column still gets one space, so name and value never run
    // together.
    zeile += std::string(zeile.size() < spalte_ ? spalte_ - zeile.size() : 1, ' ');
    return zeile;
  }

  // The objects of a list as blocks numbered " 1.", " 2.", ... at `einzug`.
  std::string nummerierteBloecke(const std::vector<Mitglieder>& objekte, std::size_t einzug) const {
    std::string text;
    for (std::size_t i = 0; i < objekte.size(); ++i) {
      std::string block = schreibe(objekte[i], einzug + 4);
      std::string nummer = std::to_string(i + 1) + ". ";
      // Right-aligns the number in the block's indent: at `einzug` 2 the width is 6, and "1. "
      // gets three spaces in front. At `einzug` 0, "100. " has five characters for four columns,
      // gets none, and pushes the first line right by one.
      nummer.insert(0, nummer.size() < einzug + 4 ? einzug + 4 - nummer.size() : 0, ' ');
      // The number takes the place of the block's indent, never of its text.
      block.replace(0, std::min(block.size(), einzug + 4), nummer);
      text += block;
    }
    return text;
  }

  std::size_t spalte_;
};

}  // namespace

// Writes members only: the caller opens the object before and closes it after, as the recursive
// calls below do for nested ones.
void schreibeMitglieder(JsonSchreiber& j, const Mitglieder& mitglieder) {
  for (const Mitglied& m : mitglieder) {
    j.schluessel(latin9ToUtf8(m.name));
    if (const long* zahl = std::get_if<long>(&m.wert)) {
      j.wert(*zahl);
    } else if (const bool* ja = std::get_if<bool>(&m.wert)) {
      j.wahrheit(*ja);
    } else if (const std::string* text = std::get_if<std::string>(&m.wert)) {
      j.wert(latin9ToUtf8(*text));
    } else if (const auto* texte = std::get_if<std::vector<std::string>>(&m.wert)) {
      j.beginListe();
      for (const std::string& w : *texte) j.wert(latin9ToUtf8(w));
      j.endeListe();
    } else if (const auto* zahlen = std::get_if<std::vector<long>>(&m.wert)) {
      j.beginListe();
      for (const long z : *zahlen) j.wert(z);
      j.endeListe();
    } else if (const auto* objekt = std::get_if<Mitglieder>(&m.wert)) {
      j.beginObjekt();
      schreibeMitglieder(j, *objekt);
      j.endeObjekt();
    } else {
      // The only alternative left is a list of objects, so std::get cannot throw here. An empty
      // list still becomes [], where the outline shows a count of 0.
      j.beginListe();
      for (const Mitglieder& o : std::get<std::vector<Mitglieder>>(m.wert)) {
        j.beginObjekt();
        schreibeMitglieder(j, o);
        j.endeObjekt();
      }
      j.endeListe();
    }
  }
}

std::string mitgliederAlsZeilen(const Mitglieder& mitglieder) {
  return mitgliederAlsGliederung(mitglieder, 2);
}

std::string mitgliederAlsGliederung(const Mitglieder& mitglieder, std::size_t einzug) {
  return Gliederung(mitglieder, einzug).schreibe(mitglieder, einzug);
}

// Nested values are skipped, not shortened. The separator is set only after a member was written,
// so a skipped first member leaves no leading comma. Two plain members give, for example, "ufa 58,
// zeitraum 2008".
std::string mitgliederAlsZeile(const Mitglieder& mitglieder, bool ohneZitat) {
  std::string text;
  const char* trenner = "";
  for (const Mitglied& m : mitglieder) {
    if (!istSchlicht(m.wert)) continue;
    text += trenner + fuerAnzeige(m.name) + " " + alsText(m.wert, !ohneZitat);
    trenner = ", ";
  }
  return text;
}

}  // namespace sitzung
}  // namespace tavo
