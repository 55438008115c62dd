#ifndef TAVO_SITZUNG_ANZEIGE_H_
#define TAVO_SITZUNG_ANZEIGE_H_

// Texts made safe to show to a person: what the plug-in or the system gave,
// as UTF-8 with nothing in it that could move or colour a terminal. Pure
// functions on any thread.

#include <cstdint>
#include <string>

namespace tavo {
namespace sitzung {

// The plug-in's ISO 8859-15 text as UTF-8 for a person's terminal: control
// characters other than the tab shown as \xNN, so that they can neither hide
// nor move anything.
std::string fuerAnzeige(const std::string& latin9);

// A name as the system gave it (a path, an argument: meant as UTF-8, but any
// bytes) for a person's terminal: valid UTF-8 kept, control characters (C0,
// DEL, C1, the bidirectional marks) and bytes that are not UTF-8 shown as
// \xNN, byte by byte.
std::string nameFuerAnzeige(const std::string& bytes);

// Whether the code point `z` is a control character for a terminal: C0, DEL,
// C1, and the marks and overrides that reorder text from right to left
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069). Those can
// make a shown name or value read other than it is.
bool istSteuerzeichen(std::uint32_t z);

// Whether `bytes` is valid UTF-8 throughout.
bool istUtf8(const std::string& bytes);

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_ANZEIGE_H_
