#ifndef TAVO_TOOLS_AUSGABE_H_
#define TAVO_TOOLS_AUSGABE_H_

#include <string>
#include <string_view>

namespace tavo {
namespace cli {

// "tavo: " + `text` and a line end on standard error, control characters
// other than line breaks shown as \xNN.
void meldeFehler(const std::string& text);

// "tavo: " + `text` and a line end on standard error, for a text that is
// already safe for a terminal (made with nameFuerAnzeige or fuerAnzeige) and
// may carry the colour codes of our own output.
void meldeSicher(const std::string& text);

// Writes `text` to standard output; false when that failed.
bool schreibeAus(std::string_view text);

// Flushes standard output; false, with a message on standard error, when
// anything written to it was lost (a full disk, a closed pipe).
bool beendeAusgabe();

// The plug-in's ISO 8859-15 text as UTF-8 for a person's terminal: control
// characters other than the tab shown as \xNN, so that they can neither hide
// nor move anything.
std::string fuerAnzeige(const std::string& latin9);

// A name as the system gave it (a path, an argument: meant as UTF-8, but any
// bytes) for a person's terminal: valid UTF-8 kept, control characters (C0,
// DEL, C1) and bytes that are not UTF-8 shown as \xNN, byte by byte.
std::string nameFuerAnzeige(const std::string& bytes);

// Whether `bytes` is valid UTF-8 throughout.
bool istUtf8(const std::string& bytes);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_AUSGABE_H_
