#include "gemeinsam/text.h"

#include <cctype>
#include <climits>
#include <limits>

namespace plausa {
namespace util {

namespace {

// Decimal digits of an unsigned magnitude, most significant first.
std::string digitsOf(unsigned long long betrag) {
  char puffer[24];
  char* ende = puffer + sizeof(puffer);
  char* anfang = ende;
  do {
    *--anfang = static_cast<char>('0' + betrag % 10);
    betrag /= 10;
  } while (betrag != 0);
  return std::string(anfang, ende);
}

std::string signedText(long long wert) {
  if (wert >= 0) return digitsOf(static_cast<unsigned long long>(wert));
  // Negate in unsigned arithmetic so that the smallest value has a magnitude.
  return "-" + digitsOf(0ULL - static_cast<unsigned long long>(wert));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the digits from `i` up to the first other byte of `text` as a number
// with the given sign; saturates at the 64-bit limits.
std::int64_t readDigits(const std::string& text, std::size_t i, bool negativ) {
  const unsigned long long grenze =
      negativ ? static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) + 1
              : static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
  unsigned long long betrag = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    const unsigned ziffer = static_cast<unsigned>(text[i] - '0');
    if (betrag > (grenze - ziffer) / 10) {
      betrag = grenze;
      break;
    }
    betrag = betrag * 10 + ziffer;
  }
  if (!negativ) return static_cast<std::int64_t>(betrag);
  if (betrag == grenze) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(betrag);
}

// Reads "-"? digits from `text`, which the callers have already checked.
std::int64_t readInt64(const std::string& text) {
  const bool negativ = !text.empty() && text[0] == '-';
  return readDigits(text, negativ ? 1 : 0, negativ);
}

// Where the digits of an integer text start, and whether its trimmed form
// begins with '-'; false when `text` is no integer text. The same reading as
// stripSign followed by isAllDigits, without making the texts in between,
// because the Kennzahl checks read every value this way.
bool findIntegerDigits(const std::string& text, std::size_t& anfang, bool& negativ) {
  std::size_t von = 0;
  std::size_t bis = text.size();
  while (von < bis && isBlank(text[von])) ++von;
  while (bis > von && isBlank(text[bis - 1])) --bis;
  negativ = von < bis && text[von] == '-';
  if (von < bis && (text[von] == '+' || text[von] == '-')) {
    ++von;
    while (von < bis && isBlank(text[von])) ++von;
  }
  if (von == bis) return false;
  for (std::size_t i = von; i < bis; ++i) {
    if (!isDigit(text[i])) return false;
  }
  anfang = von;
  return true;
}

}  // namespace

std::string toString(int wert) { return signedText(wert); }
std::string toString(unsigned int wert) { return digitsOf(wert); }
std::string toString(long wert) { return signedText(wert); }
std::string toString(unsigned long wert) { return digitsOf(wert); }
std::string toString(long long wert) { return signedText(wert); }
std::string toString(unsigned long long wert) { return digitsOf(wert); }
std::string toString(bool wert) { return wert ? "true" : "false"; }

std::string trim(const std::string& text, const std::string& zeichen) {
  const std::string::size_type anfang = text.find_first_not_of(zeichen);
  if (anfang == std::string::npos) return std::string();
  const std::string::size_type ende = text.find_last_not_of(zeichen);
  return text.substr(anfang, ende - anfang + 1);
}

std::string stripSign(const std::string& text) {
  const std::string t = trim(text);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) return trim(t.substr(1));
  return t;
}

std::string absDigits(const std::string& text) {
  std::string ziffern = stripSign(text);
  if (ziffern.empty()) return "0";
  return ziffern;
}

std::string padLeft(const std::string& text, std::size_t n, char fill) {
  if (text.size() >= n) return text;
  return std::string(n - text.size(), fill) + text;
}

std::string zeroPad(const std::string& text, std::size_t n) {
  // Digits alone, as a year's text: nothing to trim or strip.
  if (!text.empty() && isAllDigits(text)) return padLeft(text, n, '0');
  const std::string t = trim(text);
  const char* vorzeichen = (!t.empty() && t[0] == '-') ? "-" : "";
  return vorzeichen + padLeft(absDigits(t), n, '0');
}

std::string normalizeInteger(const std::string& text) { return zeroPad(text, 0); }

bool isAllDigits(const std::string& text) {
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

bool isIntegerText(const std::string& text) {
  std::size_t anfang = 0;
  bool negativ = false;
  return findIntegerDigits(text, anfang, negativ);
}

bool isDecimalCommaText(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  int kommas = 0;
  for (char c : stripSign(t)) {
    if (c == ',') {
      if (++kommas > 1) return false;
    } else if (!isDigit(c)) {
      return false;
    }
  }
  return true;
}

std::string prefixBefore(const std::string& text, const std::string& trenner) {
  return text.substr(0, text.find(trenner));
}

std::int64_t toInt64(const std::string& text) {
  std::size_t anfang = 0;
  bool negativ = false;
  if (findIntegerDigits(text, anfang, negativ)) return readDigits(text, anfang, negativ);
  if (isDecimalCommaText(text)) return readInt64(normalizeInteger(prefixBefore(text, ",")));
  return 0;
}

int toInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negativ = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negativ = text[i] == '-';
    ++i;
  }
  // Accumulate in 64 bits and stop once the int range is left for good.
  long long betrag = 0;
  const long long grenze = negativ ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    betrag = betrag * 10 + (text[i] - '0');
    if (betrag > grenze) {
      betrag = grenze;
      break;
    }
  }
  return static_cast<int>(negativ ? -betrag : betrag);
}

std::string toLowerCopy(const std::string& text) {
  std::string ergebnis(text);
  for (char& c : ergebnis) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ergebnis;
}

std::string toUpperCopy(const std::string& text) {
  std::string ergebnis(text);
  for (char& c : ergebnis) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ergebnis;
}

void split(const std::string& trenner, const std::string& text, std::string& links,
           std::string& rechts) {
  const std::string::size_type stelle = text.find(trenner);
  if (stelle == std::string::npos) {
    std::string ganz(text);
    rechts.clear();
    links.swap(ganz);
    return;
  }
  std::string vorn = text.substr(0, stelle);
  std::string hinten = text.substr(stelle + trenner.size());
  links.swap(vorn);
  rechts.swap(hinten);
}

}  // namespace util
}  // namespace plausa
