#ifndef TAVO_TOOLS_JSON_SCHREIBER_H_
#define TAVO_TOOLS_JSON_SCHREIBER_H_

#include <string>
#include <vector>

namespace tavo {
namespace cli {

// Writes one JSON value into a string, compactly (no blanks), placing the
// commas itself. Strings are taken as UTF-8; malformed sequences become
// U+FFFD, so the output is always valid UTF-8. The caller keeps the calls
// balanced (every begin has its end, a key before each member).
class JsonSchreiber {
 public:
  JsonSchreiber& beginObjekt();
  JsonSchreiber& endeObjekt();
  JsonSchreiber& beginListe();
  JsonSchreiber& endeListe();
  // The key of the next member of the current object.
  JsonSchreiber& schluessel(const std::string& name);

  JsonSchreiber& wert(const std::string& text);
  JsonSchreiber& wert(const char* text) { return wert(std::string(text)); }
  JsonSchreiber& wert(long long zahl);
  JsonSchreiber& wert(int zahl) { return wert(static_cast<long long>(zahl)); }
  JsonSchreiber& wert(long zahl) { return wert(static_cast<long long>(zahl)); }
  JsonSchreiber& wert(unsigned long zahl);
  JsonSchreiber& wahrheit(bool wert);
  JsonSchreiber& null();
  // A value that is already JSON text, written as it is.
  JsonSchreiber& roh(const std::string& json);

  const std::string& text() const { return text_; }

  // `utf8` as a JSON string literal, quotes included.
  static std::string zitiere(const std::string& utf8);

 private:
  void vorWert();

  std::string text_;
  // Per open container: whether it holds a value already.
  std::vector<bool> gefuellt_;
  bool nachSchluessel_ = false;
};

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_JSON_SCHREIBER_H_
