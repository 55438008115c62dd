#ifndef TAVO_ZEICHENSATZ_H_
#define TAVO_ZEICHENSATZ_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "tavo/export.h"

namespace tavo {
namespace host {

// Conversions between the plug-in's single-byte ISO 8859-15 texts and the
// UTF-8 that case files and people use. Pure functions on any thread.

// The byte a character outside ISO 8859-15 becomes, so that the character set
// check of the plug-in reports the field that held it.
inline constexpr char kErsatzzeichen = '\x1A';

// `utf8` as ISO 8859-15 bytes. A character the set cannot hold, and every byte
// of a malformed UTF-8 sequence, becomes kErsatzzeichen.
TAVO_HOST_API std::string utf8ToLatin9(const std::string& utf8);

// ISO 8859-15 bytes as UTF-8; every byte has a character, so nothing is lost.
TAVO_HOST_API std::string latin9ToUtf8(const std::string& latin9);

// `text` with every malformed UTF-8 sequence (also overlong forms, surrogates
// and code points above U+10FFFF) replaced by U+FFFD; valid text is unchanged.
TAVO_HOST_API std::string sanitizeUtf8(const std::string& text);

// The length of the well-formed UTF-8 sequence at `pos` of `text`, with its
// code point in `zeichen`; 0 when the bytes there are not one.
TAVO_HOST_API std::size_t decodiereUtf8(const std::string& text, std::size_t pos,
                                        std::uint32_t* zeichen);

}  // namespace host
}  // namespace tavo

#endif  // TAVO_ZEICHENSATZ_H_
