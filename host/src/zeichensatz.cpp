/*
 * Converts text between UTF-8 and ISO 8859-15 and replaces malformed UTF-8. The two functions that
 * walk UTF-8 input take code points from decodiere; when it returns 0 they write one substitute
 * and move on a single byte, so the loop always advances and can pick up the next intact sequence.
 * One constant table of deviating positions serves both directions of the conversion.
 */
#include "tavo/zeichensatz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tavo {
namespace host {
namespace {

// The eight positions where ISO 8859-15 differs from ISO 8859-1, with the
// character each holds.
struct Abweichung {
  unsigned char byte;
  std::uint32_t zeichen;
};
constexpr Abweichung kAbweichungen[] = {
    {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
    {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
};

// Decodes the UTF-8 sequence at `text[pos]`. Returns its length and sets
// `zeichen`, or 0 when the sequence is malformed.
std::size_t decodiere(const std::string& text, std::size_t pos, std::uint32_t* zeichen) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    *zeichen = b0;
    return 1;
  }
  std::size_t laenge;
  std::uint32_t wert;
  std::uint32_t minimum;
  // The lead byte's high bits give the length and its low bits the first part of the value;
  // `minimum` is the smallest code point that needs this length.
  if ((b0 & 0xE0) == 0xC0) {
    laenge = 2;
    wert = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    laenge = 3;
    wert = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    laenge = 4;
    wert = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the following bytes without a bounds check.
  if (pos + laenge > text.size()) return 0;
  for (std::size_t i = 1; i < laenge; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
    wert = (wert << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 AF gives 0x2F, below 0x80), values past the Unicode range and
  // surrogates.
  if (wert < minimum || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
  *zeichen = wert;
  return laenge;
}

void codiere(std::uint32_t zeichen, std::string* ziel) {
  if (zeichen < 0x80) {
    ziel->push_back(static_cast<char>(zeichen));
  } else if (zeichen < 0x800) {
    // 0xFC becomes C3 BC: 0xC0 | 3, then 0x80 | 0x3C.
    ziel->push_back(static_cast<char>(0xC0 | (zeichen >> 6)));
    ziel->push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  } else if (zeichen < 0x10000) {
    ziel->push_back(static_cast<char>(0xE0 | (zeichen >> 12)));
    ziel->push_back(static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F)));
    ziel->push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  } else {
    ziel->push_back(static_cast<char>(0xF0 | (zeichen >> 18)));
    ziel->push_back(static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F)));
    ziel->push_back(static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F)));
    ziel->push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
  }
}

// Below 0x80 both sets are ASCII: such a text is the same in either.
bool istAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char zuLatin9(std::uint32_t zeichen) {
  if (zeichen < 0x100) {
    for (const Abweichung& a : kAbweichungen) {
      // Passing U+00A4 through as byte 0xA4 would turn the currency sign into a euro sign.
      if (a.byte == zeichen) return kErsatzzeichen;  // ISO 8859-1 only
    }
    return static_cast<char>(zeichen);
  }
  for (const Abweichung& a : kAbweichungen) {
    if (a.zeichen == zeichen) return static_cast<char>(a.byte);
  }
  return kErsatzzeichen;
}

}  // namespace

// `pos` must lie before the end: at text.size() the terminating null would be decoded as a
// character of length 1.
std::size_t decodiereUtf8(const std::string& text, std::size_t pos, std::uint32_t* zeichen) {
  return decodiere(text, pos, zeichen);
}

std::string utf8ToLatin9(const std::string& utf8) {
  if (istAscii(utf8)) return utf8;
  std::string ergebnis;
  // Enough for any input, since each step writes one byte and consumes at least one.
  ergebnis.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::uint32_t zeichen = 0;
    const std::size_t laenge = decodiere(utf8, pos, &zeichen);
    if (laenge == 0) {
      ergebnis.push_back(kErsatzzeichen);
      ++pos;
    } else {
      ergebnis.push_back(zuLatin9(zeichen));
      pos += laenge;
    }
  }
  return ergebnis;
}

std::string latin9ToUtf8(const std::string& latin9) {
  if (istAscii(latin9)) return latin9;
  std::string ergebnis;
  // Only an estimate: a non-ASCII byte grows to two bytes, the euro sign to three, and the string
  // grows further if needed.
  ergebnis.reserve(latin9.size() + latin9.size() / 8);
  for (const char c : latin9) {
    std::uint32_t zeichen = static_cast<unsigned char>(c);
    for (const Abweichung& a : kAbweichungen) {
      if (a.byte == zeichen) {
        zeichen = a.zeichen;
        break;
      }
    }
    codiere(zeichen, &ergebnis);
  }
  return ergebnis;
}

std::string sanitizeUtf8(const std::string& text) {
  std::string ergebnis;
  ergebnis.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::uint32_t zeichen = 0;
    const std::size_t laenge = decodiere(text, pos, &zeichen);
    if (laenge == 0) {
      ergebnis += "\xEF\xBF\xBD";
      // Skipping one byte gives ED A0 80 three replacements, as A0 and 80 cannot start a sequence
      // either.
      ++pos;
    } else {
      ergebnis.append(text, pos, laenge);
      pos += laenge;
    }
  }
  return ergebnis;
}

}  // namespace host
}  // namespace tavo
