#include "fall_text.h"

#include "tavo/zeichensatz.h"

namespace tavo {
namespace host {

std::string kleinAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Encodings in which every markup character is the ASCII byte, so that the
// bytes can be inspected before the parser decodes them.
bool istErlaubteKodierung(const std::string& name) {
  static const char* const kNamen[] = {"utf-8",       "utf8",         "us-ascii",  "ascii",
                                       "iso-8859-1",  "iso_8859-1",   "iso8859-1", "latin1",
                                       "latin-1",     "iso-latin-1",  "l1",        "iso-8859-15",
                                       "iso_8859-15", "iso8859-15",   "latin-9",   "latin9",
                                       "l9",          "windows-1252", "cp1252"};
  const std::string klein = kleinAscii(name);
  for (const char* n : kNamen) {
    if (klein == n) return true;
  }
  return false;
}

// A user's text inside a message: quoted, shortened, control characters
// written as \xNN.
std::string zitat(std::string_view utf8) {
  constexpr std::size_t kMaxZeichen = 40;
  std::string ergebnis = "\"";
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80) {
      if (zeichen == kMaxZeichen) {
        ergebnis += "...";
        break;
      }
      ++zeichen;
    }
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      ergebnis += "\\x";
      ergebnis += kHex[c >> 4];
      ergebnis += kHex[c & 0xF];
    } else {
      ergebnis += static_cast<char>(c);
    }
  }
  return sanitizeUtf8(ergebnis + "\"");
}

}  // namespace host
}  // namespace tavo
