/*
 * Makes Latin-9 texts and UTF-8 names printable by spelling control characters as \xHH. The
 * Latin-9 path escapes single bytes first and converts to UTF-8 last; the UTF-8 path decodes one
 * sequence at a time, copies well-formed ones unchanged and asks istSteuerzeichen which code
 * points to escape.
 */
#include "tavo/sitzung/anzeige.h"

#include <cstdint>

#include "tavo/zeichensatz.h"

namespace tavo {
namespace sitzung {

std::string fuerAnzeige(const std::string& latin9) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string sichtbar;
  sichtbar.reserve(latin9.size());
  for (const char c : latin9) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Tab passes through here, whereas nameFuerAnzeige escapes it. Example: 0x1B becomes \x1B.
    if ((b < 0x20 && c != '\t') || b == 0x7F || (b >= 0x80 && b < 0xA0)) {
      sichtbar += "\\x";
      sichtbar += kHex[b >> 4];
      sichtbar += kHex[b & 0xF];
    } else {
      sichtbar += c;
    }
  }
  return tavo::host::latin9ToUtf8(sichtbar);
}

namespace {

constexpr char kHexZiffern[] = "0123456789ABCDEF";

void hexAnhaengen(std::string* ziel, unsigned char b) {
  *ziel += "\\x";
  *ziel += kHexZiffern[b >> 4];
  *ziel += kHexZiffern[b & 0xF];
}

}  // namespace

std::string nameFuerAnzeige(const std::string& bytes) {
  std::string sichtbar;
  sichtbar.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint32_t z = 0;
    const std::size_t laenge = tavo::host::decodiereUtf8(bytes, i, &z);
    if (laenge == 0 || istSteuerzeichen(z)) {
      // A malformed byte counts as length 1, so the loop still advances. A control character is
      // escaped byte by byte: U+200E gives \xE2\x80\x8E.
      const std::size_t n = laenge == 0 ? 1 : laenge;
      for (std::size_t k = 0; k < n; ++k)
        hexAnhaengen(&sichtbar, static_cast<unsigned char>(bytes[i + k]));
      i += n;
    } else {
      sichtbar.append(bytes, i, laenge);
      i += laenge;
    }
  }
  return sichtbar;
}

bool istSteuerzeichen(std::uint32_t z) {
  if (z < 0x20 || z == 0x7F || (z >= 0x80 && z < 0xA0)) return true;
  // Bidirectional marks, embeddings, overrides and isolates can reorder the text displayed around
  // them.
  return z == 0x061C || z == 0x200E || z == 0x200F || (z >= 0x202A && z <= 0x202E) ||
         (z >= 0x2066 && z <= 0x2069);
}

bool istUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint32_t z = 0;
    const std::size_t laenge = tavo::host::decodiereUtf8(bytes, i, &z);
    if (laenge == 0) return false;
    i += laenge;
  }
  return true;
}

}  // namespace sitzung
}  // namespace tavo
