#ifndef TAVO_TOOLS_MITGLIEDER_H_
#define TAVO_TOOLS_MITGLIEDER_H_

// One list of named values from which a command writes both its JSON object
// and its text for people, so that the two cannot drift apart.

#include <string>
#include <variant>
#include <vector>

#include "json_schreiber.h"

namespace tavo {
namespace cli {

// A text is the plug-in's ISO 8859-15; a list is one of texts.
using MitgliedWert = std::variant<long, bool, std::string, std::vector<std::string>>;

struct Mitglied {
  std::string name;  // the JSON key, and the text's label
  MitgliedWert wert;
};
using Mitglieder = std::vector<Mitglied>;

// Each member as a key and value of the object `j` is in.
void schreibeMitglieder(JsonSchreiber& j, const Mitglieder& mitglieder);
// Each member on a line of its own, "  name:   value", values in a column.
std::string mitgliederAlsZeilen(const Mitglieder& mitglieder);
// The members on one line, "name value, name value" (texts quoted unless
// `ohneZitat`).
std::string mitgliederAlsZeile(const Mitglieder& mitglieder, bool ohneZitat = false);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_MITGLIEDER_H_
