/*
 * Builds JSON text by appending to one string while a stack of flags tracks the open containers.
 * Keys, values and opening brackets first pass through vorWert(), which decides on the comma;
 * closing brackets only drop the top flag, so each needs a matching begin.
 */
#include "json_schreiber.h"

#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

// Right after a key the comma has already been settled, so this only clears the mark. Otherwise it
// adds a comma if the innermost container holds something, then marks it as filled; at the top
// level there is nothing to separate.
void JsonSchreiber::vorWert() {
  if (nachSchluessel_) {
    nachSchluessel_ = false;
    return;
  }
  if (!gefuellt_.empty()) {
    if (gefuellt_.back()) text_ += ',';
    gefuellt_.back() = true;
  }
}

JsonSchreiber& JsonSchreiber::beginObjekt() {
  vorWert();
  text_ += '{';
  // Pushed after vorWert(), which has to mark the enclosing container and not this new one.
  gefuellt_.push_back(false);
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
  gefuellt_.push_back(false);
  return *this;
}

JsonSchreiber& JsonSchreiber::endeListe() {
  text_ += ']';
  gefuellt_.pop_back();
  return *this;
}

JsonSchreiber& JsonSchreiber::schluessel(const std::string& name) {
  vorWert();
  text_ += zitiere(name);
  text_ += ':';
  nachSchluessel_ = true;
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(const std::string& text) {
  vorWert();
  text_ += zitiere(text);
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(long long zahl) {
  vorWert();
  text_ += std::to_string(zahl);
  return *this;
}

JsonSchreiber& JsonSchreiber::wert(unsigned long zahl) {
  vorWert();
  text_ += std::to_string(zahl);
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

std::string JsonSchreiber::zitiere(const std::string& utf8) {
  static const char kHex[] = "0123456789abcdef";
  const std::string sauber = tavo::host::sanitizeUtf8(utf8);
  std::string ergebnis;
  ergebnis.reserve(sauber.size() + 2);
  ergebnis += '"';
  for (const char c : sauber) {
    // Plain char may be signed; without this, the bytes of non-ASCII characters would count as
    // below 0x20 and be escaped.
    const unsigned char b = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        ergebnis += "\\\"";
        break;
      case '\\':
        ergebnis += "\\\\";
        break;
      case '\n':
        ergebnis += "\\n";
        break;
      case '\r':
        ergebnis += "\\r";
        break;
      case '\t':
        ergebnis += "\\t";
        break;
      default:
        if (b < 0x20) {
          ergebnis += "\\u00";
          ergebnis += kHex[b >> 4];
          ergebnis += kHex[b & 0xF];
        } else {
          ergebnis += c;
        }
    }
  }
  ergebnis += '"';
  return ergebnis;
}

}  // namespace cli
}  // namespace tavo
