#ifndef TAVO_FALL_LESER_H_
#define TAVO_FALL_LESER_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tavo/export.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace host {

// One result of reading a case file: a case, a case rejected with an input
// error, an input error outside any case, or the error that ends the file.
struct TAVO_HOST_API FallEintrag {
  enum class Art {
    kFall,        // a Steuerfall element: `fall` is set, or `fehler` says why not
    kFehler,      // an input error outside any case; reading goes on
    kDateiFehler  // the file cannot be read (further); always the last entry
  };

  Art art = Art::kFall;
  int nummer = 0;        // kFall: the case's number in its file, counting from 1
  long zeile = 0;        // kFall: line of the case's start tag; else of the error
  long fehlerZeile = 0;  // line of the error; 0 when there is none
  std::unique_ptr<tavo::data::anmst::TaVoAnmeldeSteuerFall> fall;
  // kFall with `fall`: the line of the start tag of each field, in the
  // order of fall's fields as read.
  std::vector<long> feldZeilen;
  // kFall with `fall`: the file's UTF-8 text of each field (by its position)
  // whose value holds a character ISO 8859-15 cannot, which `fall` holds as
  // kErsatzzeichen.
  std::map<std::size_t, std::string> feldTexte;
  std::string fehler;  // what is wrong, in UTF-8, without file and line

  // The line of the field of `fall` with this key; the case's line for a
  // field the file does not hold (one the validation appended, or none).
  long zeileVonFeld(int index, const std::string& name, int nr1, int nr2) const;
};

// Reads the cases of one case file with libxml2's streaming reader, one at a
// time and in constant memory, whatever the number of cases. Texts reach the
// cases as ISO 8859-15 bytes (0x1A for a character that set cannot hold).
//
// The reader expands no entity, loads nothing and refuses a document type
// declaration before any of it reaches the XML parser. Input errors are
// entries with the line and a message; the rest of the file is still read.
// A file that is not well-formed keeps the cases read before the fault.
//
// A reader belongs to one thread; several readers may run on several threads
// once initialisiere() has run.
class TAVO_HOST_API FallLeser {
 public:
  // A case holds at most this many fields and this many bytes of names and
  // values; a bigger one is rejected (XML texts are capped at 10,000,000
  // bytes by the parser itself).
  static constexpr int kMaxFelder = 10000;
  static constexpr long kMaxFallBytes = 16L * 1024 * 1024;

  // Process-wide preparation of libxml2: initialises the parser and installs
  // an external-entity loader that loads nothing. Call once on the main
  // thread before the first reader is made and before threads are started.
  static void initialisiere();

  // Reads the file at `pfad`; a file that cannot be opened gives a
  // kDateiFehler entry.
  explicit FallLeser(const std::string& pfad);
  // Reads `inhalt` as if it were a file's content.
  static std::unique_ptr<FallLeser> ausText(const std::string& inhalt);

  ~FallLeser();
  FallLeser(const FallLeser&) = delete;
  FallLeser& operator=(const FallLeser&) = delete;

  // The next entry into `eintrag` (replacing what it held); false when the
  // file is done.
  bool naechster(FallEintrag* eintrag);

 private:
  struct Impl;
  FallLeser();
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
}  // namespace tavo

#endif  // TAVO_FALL_LESER_H_
