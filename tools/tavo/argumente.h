#ifndef TAVO_TOOLS_ARGUMENTE_H_
#define TAVO_TOOLS_ARGUMENTE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavo {
namespace cli {

// One option a command accepts: "--format" with a value, "--show-fields"
// without one. `kurz` is an optional one-letter alias ("-o").
struct OptionBeschreibung {
  const char* name;
  const char* kurz;
  bool mitWert;
};

// What a command accepts and how it is explained to the user.
struct BefehlBeschreibung {
  const char* name;
  std::vector<OptionBeschreibung> optionen;
  int minPositionen;
  int maxPositionen;   // -1: any number
  const char* aufruf;  // the usage line without "tavo"
  const char* hilfe;   // the rest of the --help text
};

// The commands of tavo, in the order the help lists them.
const std::vector<BefehlBeschreibung>& getBefehle();
const BefehlBeschreibung* findeBefehl(const std::string& name);

// The command line split into its parts. Options are keyed by their long
// name; an option given twice keeps its last value.
struct Aufruf {
  std::string plugin;  // --plugin, before or after the command
  std::string befehl;  // empty when none was given
  bool hilfe = false;  // --help or -h
  std::vector<std::string> positionen;
  std::map<std::string, std::string> optionen;
  std::set<std::string> schalter;

  bool hat(const std::string& name) const { return schalter.count(name) != 0; }
  // The value of option `name`, or `vorgabe` when it was not given.
  std::string wert(const std::string& name, const std::string& vorgabe) const;
};

// Splits argv. False with a message for the user when the command is unknown,
// an option is unknown or lacks its value, or the number of positional
// arguments does not fit; with --help the counts are not checked.
bool parseAufruf(int argc, const char* const* argv, Aufruf* aufruf, std::string* fehler);

// The general help: usage of every command.
std::string getAllgemeineHilfe();
// The help of one command: usage, description, examples.
std::string getBefehlsHilfe(const BefehlBeschreibung& befehl);

// Reads a whole number written in decimal digits only, within [minimum,
// maximum].
bool leseGanzzahl(const std::string& text, long minimum, long maximum, long* wert);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_ARGUMENTE_H_
