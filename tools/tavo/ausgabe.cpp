/*
 * Writes results to standard output, messages to standard error and whole files to disk, and
 * escapes text for XML. Results go through the buffer of stdout, so a handler ends with
 * beendeAusgabe() to learn whether they arrived. Both message functions flush that buffer first,
 * which keeps messages behind the results written before them.
 */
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
  // Escapes line by line, since nameFuerAnzeige would turn the breaks into \x0A too: "a\nb" comes
  // out as "tavo: a" and "b".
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
  // Cleared so that an old error is not given as the reason. If just the flag of an earlier failed
  // write is set, errno stays 0 and the message names no reason.
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  const int fehler = errno;
  std::fprintf(stderr, "tavo: cannot write the output%s%s\n", fehler != 0 ? ": " : "",
               fehler != 0 ? std::strerror(fehler) : "");
  return false;
}

bool schreibeDatei(const std::string& pfad, const std::string& inhalt, std::string* fehler) {
  std::FILE* datei = std::fopen(pfad.c_str(), "wb");
  if (datei == nullptr) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(errno);
    return false;
  }
  const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size();
  // Kept now because fclose may change errno.
  const int fehlerNr = errno;
  // fclose comes first in the condition so that the file is closed even after a short write. It
  // also writes out the buffer, so a full disk may show up only here.
  if (std::fclose(datei) != 0 || !geschrieben) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(geschrieben ? errno : fehlerNr);
    std::remove(pfad.c_str());
    return false;
  }
  return true;
}

std::string maskiereXml(const std::string& text) {
  std::string aus;
  aus.reserve(text.size());
  // Reads the source, not the result, so the '&' of a new "&lt;" is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&': aus += "&amp;"; break;
      case '<': aus += "&lt;"; break;
      case '>': aus += "&gt;"; break;
      case '"': aus += "&quot;"; break;
      case '\t': aus += "&#9;"; break;
      case '\n': aus += "&#10;"; break;
      case '\r': aus += "&#13;"; break;
      default: aus += c;
    }
  }
  return aus;
}

}  // namespace cli
}  // namespace tavo
