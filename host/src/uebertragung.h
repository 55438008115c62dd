#ifndef TAVO_HOST_UEBERTRAGUNG_H_
#define TAVO_HOST_UEBERTRAGUNG_H_

#include <string>
#include <string_view>

// The mapping of the transfer format onto a case: what each element of an
// Anmeldungssteuern element is, and which field of the case its value
// fills. docs/transfer-format.md shows it as a table. Inside the host
// library only; pure, any thread.

namespace tavo {
namespace host {
namespace uebertragung {

// What an element is, by the element that holds it.
enum class Rolle {
  kUnbekannt,   // not in the mapping: an input error
  kLieferant,   // DatenLieferant: its children are fields of every return
  kSteuerfall,  // one return: one case
  kAdresse,     // Berater, Mandant, Unternehmer: their children are fields
  kAnmeldung,   // the return itself; gives the data kind
  kJahr,        // the year of the period
  kZeitraum,    // the period code
  kSteuernummer,
  kFeld,  // a value: the field `feld`
};

// Where elements stand: the element holding them.
enum class Ort { kAnmeldungssteuern, kLieferant, kSteuerfall, kAdresse, kAnmeldung };

struct Element {
  Rolle rolle = Rolle::kUnbekannt;
  std::string feld;          // kFeld: the field's name
  const char* praefix = "";  // kAdresse: the prefix of its fields' names
  int unterfallart = 0;      // kAnmeldung: the data kind
  bool svz = false;          // kAnmeldung: with the special prepayment
};

// The element of local name `lokal` at `ort`; `praefix` is that of the
// address block at kAdresse.
Element finde(Ort ort, std::string_view lokal, const char* praefix = "");

// The known name nearest to `lokal` at `ort`, for "did you mean"; empty
// when none is near.
std::string naechsterName(Ort ort, std::string_view lokal);

// The name of `ort`'s element, for messages, in the process's language.
std::string name(Ort ort);

// A value as the case holds it, from the element's text `wert` (UTF-8) for
// the field `feld`: the creation date YYYYMMDD becomes the case's DDMMYYYY;
// every other value stays as written. False, with the reason, for a value
// that cannot be converted.
bool wandleWert(const std::string& feld, const std::string& element, std::string* wert,
                std::string* fehler);

// The field of the tax number.
extern const char kSteuernummerFeld[];

}  // namespace uebertragung
}  // namespace host
}  // namespace tavo

#endif  // TAVO_HOST_UEBERTRAGUNG_H_
