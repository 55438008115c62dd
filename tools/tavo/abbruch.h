#ifndef TAVO_TOOLS_ABBRUCH_H_
#define TAVO_TOOLS_ABBRUCH_H_

// Ctrl-C and SIGTERM for a long run: the first one sets a flag that the run
// checks between cases, so that it stops reading and finishes the lines in
// flight; a second one ends the program at once, as it would without tavo.

namespace tavo {
namespace cli {

// Installs the handlers for SIGINT and SIGTERM. Main thread, once.
void fangeAbbruchAb();
// Whether one of them came since.
bool istAbgebrochen();

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_ABBRUCH_H_
