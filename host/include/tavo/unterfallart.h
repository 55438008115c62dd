#ifndef TAVO_UNTERFALLART_H_
#define TAVO_UNTERFALLART_H_

#include <cctype>
#include <string>

#include <boost/lexical_cast.hpp>

// The data kind of a tax case (57, 58): an int code and its text. Built from a
// name, the code is the name's value when the name is an integer text, else
// -99. Ordered by code; when either code is -99, by the texts compared without
// regard to case. Header-only, so that every user compiles its own copy.
class Unterfallart {
 public:
  static constexpr int kOhneCode = -99;

  Unterfallart() : code_(kOhneCode) {}
  explicit Unterfallart(int code) : code_(code), text_(std::to_string(code)) {}
  explicit Unterfallart(const std::string& name) : code_(kOhneCode), text_(name) {
    try {
      code_ = boost::lexical_cast<int>(name);
    } catch (const boost::bad_lexical_cast&) {
      code_ = kOhneCode;
    }
  }

  int getCode() const { return code_; }
  const std::string& getText() const { return text_; }

  // -1, 0 or 1.
  int compare(const Unterfallart& other) const {
    if (code_ == kOhneCode || other.code_ == kOhneCode) {
      const std::string a = klein(text_);
      const std::string b = klein(other.text_);
      return a < b ? -1 : (b < a ? 1 : 0);
    }
    return code_ < other.code_ ? -1 : (other.code_ < code_ ? 1 : 0);
  }
  bool operator<(const Unterfallart& other) const { return compare(other) < 0; }
  bool operator==(const Unterfallart& other) const { return compare(other) == 0; }
  bool operator!=(const Unterfallart& other) const { return compare(other) != 0; }

 private:
  static std::string klein(const std::string& text) {
    std::string ergebnis(text);
    for (char& c : ergebnis) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ergebnis;
  }

  int code_;
  std::string text_;
};

// A precondition of an extension; its meaning belongs to the host.
class Bedingung {
 public:
  explicit Bedingung(int wert = 0) : wert_(wert) {}
  int getWert() const { return wert_; }

 private:
  int wert_;
};

#endif  // TAVO_UNTERFALLART_H_
