#ifndef TAVO_HOST_FALL_TEXT_H_
#define TAVO_HOST_FALL_TEXT_H_

#include <string>
#include <string_view>

// Text helpers shared by the case file's pre-scan and its reader; inside the
// host library only.

namespace tavo {
namespace host {

// A blank of XML: space, tab, CR or LF.
inline bool istLeer(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only bytes below 0x80: the text is the same in UTF-8 and in ISO 8859-15.
inline bool istAscii(std::string_view text) {
  unsigned char alle = 0;
  for (const char c : text) alle |= static_cast<unsigned char>(c);
  return alle < 0x80;
}

// `text` with ASCII capitals made small.
std::string kleinAscii(std::string text);

// Encodings in which every markup character is the ASCII byte, so that the
// bytes can be inspected before the parser decodes them.
bool istErlaubteKodierung(const std::string& name);

// A user's text inside a message: quoted, shortened, control characters
// written as \xNN, in valid UTF-8.
std::string zitat(std::string_view utf8);

}  // namespace host
}  // namespace tavo

#endif  // TAVO_HOST_FALL_TEXT_H_
