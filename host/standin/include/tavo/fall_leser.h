#ifndef TAVO_FALL_LESER_H_
#define TAVO_FALL_LESER_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tavo/export.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace host {

// Why the six-digit period string `zeitraum` holds no period code, in the
// words a user sees, beginning with `was` (what names it: "zeitraum",
// "--period"); empty when its last two digits are one: a month 01 to 12, a
// quarter 41 to 44, 00 (the registration of the special prepayment) or 19
// (the whole year, which the validation itself reports).
TAVO_HOST_API std::string zeitraumCodeFehler(const std::string& was, const std::string& zeitraum);

// What a file to read holds: told by its content (kAuto), or as a person
// says. A case file has the root element Steuerfaelle or Steuerfall; a
// transfer file holds an Anmeldungssteuern element at any depth (by its local
// name, in any namespace), whatever wraps it.
enum class Eingabeformat { kAuto, kFaelle, kUebertragung };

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
  // kDateiFehler: cases the pre-scan found after the fault, which were not
  // read.
  long nichtGelesen = 0;

  // The line of the field of `fall` with this key; the case's line for a
  // field the file does not hold (one the validation appended, or none).
  long zeileVonFeld(int index, const std::string& name, int nr1, int nr2) const;
};

// A run of whole cases of one case file, cut out by the pre-scan, that a
// parser on any thread can read on its own: the file's bytes of the piece
// (line ends as LF), the document head to put before them and what closes
// them. Made by FallZerleger, read with lese().
struct TAVO_HOST_API FallStueck {
  // Of a transfer file: what is open around a point of it, to be put
  // before the bytes from there: the XML declaration and the start tags (each
  // on one line), and the lines of those tags; and their end tags, to close
  // the bytes before it.
  struct Huelle {
    std::string kopf;
    std::vector<long> zeilen;
    std::string fuss;
  };
  // A case of a case file, or of a transfer file an Anmeldungssteuern
  // element with the returns (Steuerfall elements) it holds.
  struct Fall {
    std::size_t anfang;                    // offset in `text` of the case's '<'
    long zeile;                            // line of that '<'
    std::size_t startTag;                  // index in `startZeilen` of the case's start tag
    int nummer = 0;                        // the number of its (first) case in the file
    int anzahl = 1;                        // the cases it holds (one at least)
    std::shared_ptr<const Huelle> huelle;  // of a transfer file: around it
  };

  std::shared_ptr<const std::string> kopf;  // XML declaration and root start tag
  bool uebertragung = false;                // of a transfer file
  // Of a transfer file: what is open around text's start, and the end tags
  // that close what is open at its end (when not `letztes`).
  std::shared_ptr<const Huelle> huelle;
  std::string fuss;
  std::string kodierung;          // the declared encoding; empty: none
  std::string text;               // the piece's bytes
  bool mitProlog = false;         // `text` begins the file (no `kopf` before it)
  bool letztes = false;           // `text` ends the file (no root end tag after it)
  long ersteZeile = 1;            // line of text's first byte
  long offenSeit = 0;             // letztes: the line of the markup the file ends in, or 0
  int ersteNummer = 1;            // number of the first case in `text`
  std::vector<Fall> faelle;       // the cases the pre-scan found, in order
  std::vector<long> startZeilen;  // line of every start tag in `text`
  // An entry the pre-scan made in place of bytes: a case it rejected, or
  // the error that ends the file. Set only in a piece without text.
  std::unique_ptr<FallEintrag> eintrag;

  // Cases in the piece (a rejected one counts).
  int anzahlFaelle() const;
  // Bytes held, for bounding what is in flight.
  std::size_t groesse() const { return text.size() + startZeilen.size() * sizeof(long); }
  // Parses the piece and appends its entries in document order. A fatal XML
  // or encoding error inside a case rejects that case only; reading goes on
  // at the next case. Any thread, once FallLeser::initialisiere() has run.
  void lese(std::vector<FallEintrag>* eintraege) const;
  // The same entries, in the same order, in runs of at most `faelleJeLauf`
  // cases: each run's entries go to `weiter` before the next run is parsed,
  // so that only one run's cases are held at a time and their memory is
  // used again. A piece that begins the file is read in one run.
  void leseInLaeufen(std::size_t faelleJeLauf,
                     const std::function<void(std::vector<FallEintrag>&)>& weiter) const;
};

// Pre-scans the bytes of one case file in chunks and cuts them into pieces
// at case boundaries, never inside a comment, CDATA section, processing
// instruction or attribute value. It checks the prolog (declared encoding,
// byte-order marks), refuses a document type declaration before any of it
// reaches the parser, and rejects at once a start tag with more than
// kMaxAttribute attributes and a case with elements nested more than 256
// deep. An element other than a case between cases ends the file, as does a
// NUL byte outside a case. Comments and processing instructions outside the
// cases are not kept (the piece holds their opening, line ends and close);
// one longer than kMaxFallRoh bytes, a case larger than that, and more than
// that kept outside the cases end the file without reading or counting the
// rest, so that endless input ends too. Memory: one chunk and the piece
// being filled. One thread.
class TAVO_HOST_API FallZerleger {
 public:
  static constexpr int kMaxAttribute = 32;
  static constexpr std::size_t kMaxFallRoh = 64UL * 1024 * 1024;
  // A piece is closed at the next case boundary once it holds this much.
  static constexpr std::size_t kStueckBytes = 256 * 1024;

  explicit FallZerleger(const std::string& pfad, Eingabeformat format = Eingabeformat::kAuto);
  // Cuts `inhalt` as if it were a file's content; `stueckBytes` as
  // kStueckBytes (1 cuts before every case but the first).
  static std::unique_ptr<FallZerleger> ausText(const std::string& inhalt,
                                               std::size_t stueckBytes = kStueckBytes,
                                               Eingabeformat format = Eingabeformat::kAuto);
  ~FallZerleger();
  FallZerleger(const FallZerleger&) = delete;
  FallZerleger& operator=(const FallZerleger&) = delete;

  // The next piece into `stueck`; false when the file is done or the
  // reading was stopped. The last piece of a file has `letztes` or carries
  // the error that ends the file.
  bool naechstes(FallStueck* stueck);

  // `abbrechen` is asked on the reading thread after every block of input
  // and at least every tenth of a second while input is waited for (a pipe,
  // a FIFO without a writer); once it answers true, the reading stops:
  // naechstes() answers false and abgebrochen() true from then on.
  void setzeAbbruch(std::function<bool()> abbrechen);
  bool abgebrochen() const;

 private:
  struct Impl;
  FallZerleger();
  std::unique_ptr<Impl> impl_;
};

// Reads the cases of one case file or transfer file one at a time: pre-scan
// and pieces read one after the other. Each Steuerfall of a transfer file is
// one case, mapped as docs/transfer-format.md tells. Texts reach the cases as ISO 8859-15 bytes
// (0x1A for a character that set cannot hold).
//
// The reader expands no entity, loads nothing and refuses a document type
// declaration before any of it reaches the XML parser. Input errors are
// entries with the line and a message; the rest of the file is still read.
// A broken case costs only itself; a fault outside every case ends the file.
//
// A reader belongs to one thread; several readers may run on several threads
// once initialisiere() has run.
class TAVO_HOST_API FallLeser {
 public:
  // A case holds at most this many fields and this many bytes of names and
  // values; a bigger one is rejected.
  static constexpr int kMaxFelder = 10000;
  static constexpr long kMaxFallBytes = 16L * 1024 * 1024;

  // Process-wide preparation of libxml2: initialises the parser and installs
  // an external-entity loader that loads nothing. Call once on the main
  // thread before the first reader is made and before threads are started.
  static void initialisiere();

  // Reads the file at `pfad`; a file that cannot be opened gives a
  // kDateiFehler entry.
  explicit FallLeser(const std::string& pfad, Eingabeformat format = Eingabeformat::kAuto);
  // Reads `inhalt` as if it were a file's content, cut into pieces as
  // FallZerleger::ausText does.
  static std::unique_ptr<FallLeser> ausText(const std::string& inhalt,
                                            std::size_t stueckBytes = FallZerleger::kStueckBytes,
                                            Eingabeformat format = Eingabeformat::kAuto);

  ~FallLeser();
  FallLeser(const FallLeser&) = delete;
  FallLeser& operator=(const FallLeser&) = delete;

  // The next entry into `eintrag` (replacing what it held); false when the
  // file is done or the reading was stopped.
  bool naechster(FallEintrag* eintrag);

  // As FallZerleger's: stops the reading, also between the entries of a
  // piece already read.
  void setzeAbbruch(std::function<bool()> abbrechen);
  bool abgebrochen() const;

 private:
  explicit FallLeser(std::unique_ptr<FallZerleger> zerleger);
  std::unique_ptr<FallZerleger> zerleger_;
  std::vector<FallEintrag> eintraege_;
  std::size_t naechsterEintrag_ = 0;
  bool fertig_ = false;
  std::function<bool()> abbrechen_;
  bool abgebrochen_ = false;
};

}  // namespace host
}  // namespace tavo

#endif  // TAVO_FALL_LESER_H_
