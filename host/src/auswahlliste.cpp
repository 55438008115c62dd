#include <cstddef>
#include <string>
#include <vector>

#include "tavo/kennzahl_meta_information.h"

namespace tavo {
namespace data {

namespace {

// One position of a text under the German order: the letter it files under
// (case and accents removed), its accent and its case. A letter such as the
// sharp s or a ligature files under two letters.
struct Einheit {
  unsigned char basis;
  unsigned char akzent;  // 0 for a plain letter, else the accented letter's lower-case byte
  unsigned char gross;   // 1 for an upper-case letter
};

// Base letters of the ISO 8859-15 bytes from 0xC0 on, lower case; '\0' marks a
// byte that is no letter (the signs of multiplication and division). Two
// letters stand for the ligatures, the sharp s and the thorn.
const char* const kBasisAbC0[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",
};

// The letters of ISO 8859-15 below 0xC0: S, Z and Y with their marks and the
// oe ligature, each with its lower-case byte.
struct Sonderbuchstabe {
  unsigned char zeichen;
  const char* basis;
  unsigned char klein;
};
const Sonderbuchstabe kSonderbuchstaben[] = {
    {0xA6, "s", 0xA8},  {0xA8, "s", 0xA8},  {0xB4, "z", 0xB8}, {0xB8, "z", 0xB8},
    {0xBC, "oe", 0xBD}, {0xBD, "oe", 0xBD}, {0xBE, "y", 0xFF},
};

void haengeAn(std::vector<Einheit>& einheiten, unsigned char c) {
  if (c >= 'A' && c <= 'Z') {
    einheiten.push_back({static_cast<unsigned char>(c - 'A' + 'a'), 0, 1});
    return;
  }
  if (c >= 'a' && c <= 'z') {
    einheiten.push_back({c, 0, 0});
    return;
  }
  const char* basis = nullptr;
  unsigned char klein = c;
  bool gross = false;
  for (const Sonderbuchstabe& s : kSonderbuchstaben) {
    if (s.zeichen == c) {
      basis = s.basis;
      klein = s.klein;
      gross = s.klein != c;
    }
  }
  if (basis == nullptr && c >= 0xC0 && *kBasisAbC0[c - 0xC0] != '\0') {
    basis = kBasisAbC0[c - 0xC0];
    // Upper-case letters lie 0x20 below their lower-case ones; the sharp s
    // has no upper-case form in this code page.
    gross = c < 0xE0 && c != 0xDF;
    klein = gross ? static_cast<unsigned char>(c + 0x20) : c;
  }
  if (basis == nullptr) {
    // Blanks, digits and signs file under themselves, a no-break space as a blank.
    einheiten.push_back({c == 0xA0 ? static_cast<unsigned char>(' ') : c, 0, 0});
    return;
  }
  for (const char* b = basis; *b != '\0'; ++b) {
    einheiten.push_back(
        {static_cast<unsigned char>(*b), klein, static_cast<unsigned char>(gross ? 1 : 0)});
  }
}

std::vector<Einheit> zerlege(const std::string& text) {
  std::vector<Einheit> einheiten;
  einheiten.reserve(text.size());
  for (char c : text) haengeAn(einheiten, static_cast<unsigned char>(c));
  return einheiten;
}

// Lexicographic comparison of one attribute of the units: -1, 0 or 1.
template <typename Merkmal>
int vergleiche(const std::vector<Einheit>& a, const std::vector<Einheit>& b, Merkmal merkmal) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = merkmal(a[i]);
    const unsigned char y = merkmal(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

// Compares the base letters first, then the accents (the plain letter before
// its umlaut, "Masse" before "Maße"), then the case (lower before upper),
// and last the bytes themselves. Every step is a lexicographic order of a key
// derived from the text, and the last one tells apart every two different
// texts, so the whole is a strict weak order in which only equal texts are
// equivalent: a set ordered by it keeps every distinct text.
bool GermanLexOrderCompare::operator()(const std::string& a, const std::string& b) const {
  const std::vector<Einheit> x = zerlege(a);
  const std::vector<Einheit> y = zerlege(b);
  int ergebnis = vergleiche(x, y, [](const Einheit& e) { return e.basis; });
  if (ergebnis == 0) ergebnis = vergleiche(x, y, [](const Einheit& e) { return e.akzent; });
  if (ergebnis == 0) ergebnis = vergleiche(x, y, [](const Einheit& e) { return e.gross; });
  if (ergebnis != 0) return ergebnis < 0;
  return a < b;  // std::string compares its bytes as unsigned
}

AuswahllistenInformation::AuswahllistenInformation() = default;

}  // namespace data
}  // namespace tavo
