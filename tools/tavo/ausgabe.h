#ifndef TAVO_TOOLS_AUSGABE_H_
#define TAVO_TOOLS_AUSGABE_H_

#include <string>
#include <string_view>

#include "tavo/sitzung/anzeige.h"

namespace tavo {
namespace cli {

using tavo::sitzung::fuerAnzeige;
using tavo::sitzung::istUtf8;
using tavo::sitzung::nameFuerAnzeige;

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

// `text` escaped for an attribute value or element content of a case file.
// Line ends and tabs become character references so that the reader gets
// them back unchanged.
std::string maskiereXml(const std::string& text);

// Writes `inhalt` to the file `pfad` (replacing it); false with a message,
// and no file left, when that fails.
bool schreibeDatei(const std::string& pfad, const std::string& inhalt, std::string* fehler);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_AUSGABE_H_
