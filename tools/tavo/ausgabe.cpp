#include "ausgabe.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

void meldeFehler(const std::string& text) {
  std::fflush(stdout);
  const std::string zeile = "tavo: " + text + "\n";
  std::fwrite(zeile.data(), 1, zeile.size(), stderr);
}

bool schreibeAus(const std::string& text) {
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

}  // namespace cli
}  // namespace tavo
