#ifndef TAVO_SITZUNG_JSON_SCHREIBER_H_
#define TAVO_SITZUNG_JSON_SCHREIBER_H_

#include <string>

namespace tavo {
namespace sitzung {

// Writes one JSON value into a string, compactly (no blanks), placing the
// commas itself. Strings are taken as UTF-8; malformed sequences become
// U+FFFD, so the output is always valid UTF-8. The caller keeps the calls
// balanced (every begin has its end, a key before each member).
class JsonSchreiber {
 public:
  // Room for a typical case line, so that it is not regrown as it is written.
  JsonSchreiber() { text_.reserve(256); }

  JsonSchreiber& beginObjekt();
  JsonSchreiber& endeObjekt();
  JsonSchreiber& beginListe();
  JsonSchreiber& endeListe();
  // The key of the next member of the current object.
  JsonSchreiber& schluessel(const std::string& name);
  JsonSchreiber& schluessel(const char* name);

  JsonSchreiber& wert(const std::string& text);
  JsonSchreiber& wert(const char* text);
  // An ISO 8859-15 text, written as UTF-8 without a converted copy.
  JsonSchreiber& wertLatin9(const std::string& latin9);
  JsonSchreiber& wert(long long zahl);
  JsonSchreiber& wert(int zahl) { return wert(static_cast<long long>(zahl)); }
  JsonSchreiber& wert(long zahl) { return wert(static_cast<long long>(zahl)); }
  JsonSchreiber& wert(unsigned long zahl);
  JsonSchreiber& wahrheit(bool wert);
  JsonSchreiber& null();
  // A value that is already JSON text, written as it is.
  JsonSchreiber& roh(const std::string& json);

  const std::string& text() const { return text_; }
  // The text with a line end; the writer is then empty.
  std::string nimmZeile();

  // `utf8` as a JSON string literal, quotes included.
  static std::string zitiere(const std::string& utf8);

 private:
  void vorWert();
  // Appends `utf8` as a JSON string literal to `ziel`; the one place of the
  // escaping, so that keys, values and zitiere() agree byte for byte.
  static void haengeZitatAn(std::string* ziel, const std::string& utf8);
  // Appends `text` as a JSON string literal to the text, then `danach`
  // unless it is '\0'.
  void haengeLiteralAn(const char* text, char danach = '\0');

  std::string text_;
  // Per open container one byte, 1 when it holds a value already: a string,
  // so that the few levels of a line need no heap.
  std::string gefuellt_;
  bool nachSchluessel_ = false;
};

}  // namespace sitzung
}  // namespace tavo

#endif  // TAVO_SITZUNG_JSON_SCHREIBER_H_
