#ifndef TAVO_TOOLS_ABBRUCH_H_
#define TAVO_TOOLS_ABBRUCH_H_

// Ctrl-C and SIGTERM for a long run: the first one sets a flag that the run
// checks between pieces and while it waits for input, so that it stops
// reading and finishes the lines in flight; a second one ends the program at
// once, as it would without tavo. Where the run cannot finish in time (its
// output is a pipe nobody reads), the program ends shortly after the first
// signal with the interrupted line and status 130.

namespace tavo {
namespace cli {

// Installs the handlers for SIGINT and SIGTERM. Main thread, once.
void fangeAbbruchAb();
// Whether one of them came since.
bool istAbgebrochen();
// The cases handed on so far, for the interrupted line. Any thread.
void merkeAbbruchFaelle(long faelle);
// The run writes the interrupted line itself: false when the deadline came
// first and the line is being written already.
bool beanspruchtAbbruchMeldung();

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_ABBRUCH_H_
