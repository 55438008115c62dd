#include "tavo/sitzung/json_schreiber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "tavo/sitzung/anzeige.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace sitzung {

namespace {

// The bytes that stand in a JSON string literal as they are: printable
// ASCII but the quote and the backslash.
struct Zeichenklasse {
  bool an[256];
};
constexpr Zeichenklasse freieZeichen() {
  Zeichenklasse k{};
  for (int b = 0x20; b < 0x80; ++b) k.an[b] = b != '"' && b != '\\';
  return k;
}
constexpr Zeichenklasse kFrei = freieZeichen();

bool istFrei(char c) { return kFrei.an[static_cast<unsigned char>(c)]; }

// The length of `text` when it is printable ASCII without a quote or
// backslash, so that it stands in a JSON string literal as it is; else npos.
std::size_t laengeOhneEscape(const char* text) {
  std::size_t n = 0;
  while (istFrei(text[n])) ++n;
  return text[n] == '\0' ? n : std::string::npos;
}

template <typename Zahl>
void haengeZahlAn(std::string* ziel, Zahl zahl) {
  char puffer[24];
  const std::to_chars_result r = std::to_chars(puffer, puffer + sizeof puffer, zahl);
  ziel->append(puffer, r.ptr);
}

}  // namespace

void JsonSchreiber::vorWert() {
  if (nachSchluessel_) {
    nachSchluessel_ = false;
    return;
  }
  if (!gefuellt_.empty()) {
    if (gefuellt_.back() != 0) text_ += ',';
    gefuellt_.back() = 1;
  }
}

JsonSchreiber& JsonSchreiber::beginObjekt() {
  vorWert();
  text_ += '{';
  gefuellt_.push_back(0);
  return *this;
}

JsonSchreiber& JsonSchreiber::endeObjekt() {
  text_ += '}';
  gefuellt_.pop_back();
  return *this;
}

JsonSchreiber& JsonSchreiber::beginListe() {
  vorWert();
  text_ += '[';
  gefuellt_.push_back(0);
  return *this;
}

JsonSchreiber& JsonSchreiber::endeListe() {
  text_ += ']';
  gefuellt_.pop_back();
  return *this;
}

JsonSchreiber& JsonSchreiber::schluessel(const std::string& name) {
  vorWert();
  haengeZitatAn(&text_, name);
  text_ += ':';
  nachSchluessel_ = true;
  return *this;
}

JsonSchreiber& JsonSchreiber::schluessel(const char* name) {
  vorWert();
  haengeLiteralAn(name, ':');
  nachSchluessel_ = true;
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(const std::string& text) {
  vorWert();
  haengeZitatAn(&text_, text);
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(const char* text) {
  vorWert();
  haengeLiteralAn(text);
  return *this;
}

void JsonSchreiber::haengeLiteralAn(const char* text, char danach) {
  // Keys and literals are mostly plain ASCII: no std::string for them, and
  // the literal with its quotes (and `danach`) in one step.
  const std::size_t n = laengeOhneEscape(text);
  if (n == std::string::npos) {
    haengeZitatAn(&text_, std::string(text));
    if (danach != '\0') text_ += danach;
    return;
  }
  const std::size_t alt = text_.size();
  text_.resize(alt + n + (danach != '\0' ? 3 : 2));
  char* ziel = &text_[alt];
  ziel[0] = '"';
  std::memcpy(ziel + 1, text, n);
  ziel[n + 1] = '"';
  if (danach != '\0') ziel[n + 2] = danach;
}

JsonSchreiber& JsonSchreiber::wertLatin9(const std::string& latin9) {
  // Below 0x80 the two sets agree: such a text is its own UTF-8. Others
  // (rare in case files) take the conversion.
  const bool ascii = std::all_of(latin9.begin(), latin9.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  vorWert();
  if (ascii) {
    haengeZitatAn(&text_, latin9);
  } else {
    haengeZitatAn(&text_, tavo::host::latin9ToUtf8(latin9));
  }
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(long long zahl) {
  vorWert();
  haengeZahlAn(&text_, zahl);
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(unsigned long zahl) {
  vorWert();
  haengeZahlAn(&text_, zahl);
  return *this;
}

JsonSchreiber& JsonSchreiber::wahrheit(bool wert) {
  vorWert();
  text_ += wert ? "true" : "false";
  return *this;
}

JsonSchreiber& JsonSchreiber::null() {
  vorWert();
  text_ += "null";
  return *this;
}

JsonSchreiber& JsonSchreiber::roh(const std::string& json) {
  vorWert();
  text_ += json;
  return *this;
}

std::string JsonSchreiber::nimmZeile() {
  // A line may wait in memory until it is written: it gets its exact size,
  // not the writer's spare room.
  std::string zeile;
  zeile.reserve(text_.size() + 1);
  zeile += text_;
  zeile += '\n';
  text_.clear();
  gefuellt_.clear();
  nachSchluessel_ = false;
  return zeile;
}

std::string JsonSchreiber::zitiere(const std::string& utf8) {
  std::string ergebnis;
  haengeZitatAn(&ergebnis, utf8);
  return ergebnis;
}

void JsonSchreiber::haengeZitatAn(std::string* ziel, const std::string& utf8) {
  static const char kHex[] = "0123456789abcdef";
  ziel->reserve(ziel->size() + utf8.size() + 2);
  *ziel += '"';
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // A run that needs no escape, at once.
    std::size_t frei = pos;
    while (frei < utf8.size() && istFrei(utf8[frei])) ++frei;
    if (frei > pos) {
      ziel->append(utf8, pos, frei - pos);
      pos = frei;
      if (pos == utf8.size()) break;
    }
    const char c = utf8[pos];
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      // A whole well-formed sequence as it is; a malformed byte as U+FFFD.
      std::uint32_t zeichen = 0;
      const std::size_t laenge = tavo::host::decodiereUtf8(utf8, pos, &zeichen);
      if (laenge == 0) {
        *ziel += "\xEF\xBF\xBD";
        ++pos;
      } else if (istSteuerzeichen(zeichen)) {
        // C1 and the bidirectional marks as escapes, like the C0 controls:
        // a reader's terminal shows the line as it is.
        *ziel += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) *ziel += kHex[(zeichen >> shift) & 0xF];
        pos += laenge;
      } else {
        ziel->append(utf8, pos, laenge);
        pos += laenge;
      }
      continue;
    }
    ++pos;
    switch (c) {
      case '"': *ziel += "\\\""; break;
      case '\\': *ziel += "\\\\"; break;
      case '\n': *ziel += "\\n"; break;
      case '\r': *ziel += "\\r"; break;
      case '\t': *ziel += "\\t"; break;
      default:
        if (b < 0x20) {
          *ziel += "\\u00";
          *ziel += kHex[b >> 4];
          *ziel += kHex[b & 0xF];
        } else {
          *ziel += c;
        }
    }
  }
  *ziel += '"';
}

}  // namespace sitzung
}  // namespace tavo
