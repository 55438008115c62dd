#ifndef TAVO_SITZUNG_MITGLIEDER_H_
#define TAVO_SITZUNG_MITGLIEDER_H_

// One list of named values from which a command writes both its JSON object
// and its text for people, so that the two cannot drift apart.

#include <string>
#include <variant>
#include <vector>

#include "tavo/sitzung/json_schreiber.h"

namespace tavo {
namespace sitzung {

struct Mitglied;
// An object: its members in output order.
using Mitglieder = std::vector<Mitglied>;

// A text is the plug-in's ISO 8859-15; lists hold texts, numbers or objects.
using MitgliedWert = std::variant<long, bool, std::string, std::vector<std::string>,
                                  std::vector<long>, Mitglieder, std::vector<Mitglieder>>;

struct Mitglied {
  std::string name;  // the JSON key, and the text's label
  MitgliedWert wert;
};

// Each member as a key and value of the object `j` is in.
void schreibeMitglieder(JsonSchreiber& j, const Mitglieder& mitglieder);
// Each member on a line of its own, "  name:   value", values in a column.
std::string mitgliederAlsZeilen(const Mitglieder& mitglieder);
// The same at `einzug` blanks, with nested objects below their name, two
// blanks further in, and lists of objects as numbered blocks (one line each
// when they hold only plain values).
std::string mitgliederAlsGliederung(const Mitglieder& mitglieder, std::size_t einzug);
// The members on one line, "name value, name value" (texts quoted unless
// `ohneZitat`); the plain values only.
std::string mitgliederAlsZeile(const Mitglieder& mitglieder, bool ohneZitat = false);

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_MITGLIEDER_H_
