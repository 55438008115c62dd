#ifndef TAVO_TOOLS_EINGABEN_H_
#define TAVO_TOOLS_EINGABEN_H_

// The case files named on the command line: a file as given, a directory as
// every *.xml below it (recursively, in byte order of the path, without
// following links to directories), "-" as standard input.

#include <string>
#include <vector>

namespace tavo {
namespace cli {

struct Eingabe {
  std::string pfad;    // what to open
  std::string name;    // what the output calls it
  std::string fehler;  // set when the argument yields no file to read
};

// One entry per file to read, and one with `fehler` for a directory that
// cannot be listed or holds no *.xml file. A missing path is passed on as a
// file, so that its reader reports it where it stands.
std::vector<Eingabe> sammleEingaben(const std::vector<std::string>& argumente,
                                    const std::string& stdinName);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_EINGABEN_H_
