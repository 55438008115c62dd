#include "ausgabe.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

void meldeFehler(const std::string& text) {
  std::fflush(stdout);
  // Whatever a message quotes (a path, an argument, a text of the plug-in's
  // loader) can neither colour nor move the terminal; its own line breaks
  // stay.
  std::string zeile = "tavo: ";
  std::size_t anfang = 0;
  while (true) {
    const std::size_t ende = text.find('\n', anfang);
    zeile += nameFuerAnzeige(text.substr(anfang, ende == std::string::npos ? ende : ende - anfang));
    if (ende == std::string::npos) break;
    zeile += '\n';
    anfang = ende + 1;
  }
  zeile += '\n';
  std::fwrite(zeile.data(), 1, zeile.size(), stderr);
}

void meldeSicher(const std::string& text) {
  std::fflush(stdout);
  const std::string zeile = "tavo: " + text + "\n";
  std::fwrite(zeile.data(), 1, zeile.size(), stderr);
}

bool schreibeAus(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

bool beendeAusgabe() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int fehler = errno;
  std::fprintf(stderr, "tavo: cannot write the output%s%s\n", fehler != 0 ? ": " : "",
               fehler != 0 ? std::strerror(fehler) : "");
  return false;
}

std::string fuerAnzeige(const std::string& latin9) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string sichtbar;
  sichtbar.reserve(latin9.size());
  for (const char c : latin9) {
    const unsigned char b = static_cast<unsigned char>(c);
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
    if (laenge == 0 || z < 0x20 || z == 0x7F || (z >= 0x80 && z < 0xA0)) {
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

}  // namespace cli
}  // namespace tavo
