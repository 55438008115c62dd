#include "tavo/feld_schluessel.h"

#include <cstddef>

namespace {

int ohneIndexAlsNull(int index) { return index == -1 ? 0 : index; }

bool istLeerzeichen(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

FeldSchluessel::FeldSchluessel() : index(0), nr1(1), nr2(1) {}

FeldSchluessel::FeldSchluessel(int index, const std::string& name, int nr1, int nr2)
    : index(index), name(name), nr1(nr1), nr2(nr2) {}

FeldSchluessel::~FeldSchluessel() = default;

bool FeldSchluessel::equals(const FeldSchluessel& other) const {
  return nr2 == other.nr2 && nr1 == other.nr1 && name == other.name &&
         ohneIndexAlsNull(index) == ohneIndexAlsNull(other.index);
}

bool FeldSchluessel::notEquals(const FeldSchluessel& other) const { return !equals(other); }

// The text is a list of field names separated by ','; each name, with the
// blanks around it removed, becomes the key (0, name, 1, 1). Empty entries
// name no field and are skipped, so the empty text gives an empty list.
FeldSchluesselListe::FeldSchluesselListe(const std::string& text) : text_(text) {
  std::size_t eintraege = 1;
  for (char c : text) eintraege += c == ',' ? 1 : 0;
  if (!text.empty()) schluessel_.reserve(eintraege);
  std::size_t anfang = 0;
  while (anfang <= text.size()) {
    std::size_t ende = text.find(',', anfang);
    if (ende == std::string::npos) ende = text.size();
    std::size_t von = anfang;
    std::size_t bis = ende;
    while (von < bis && istLeerzeichen(text[von])) ++von;
    while (bis > von && istLeerzeichen(text[bis - 1])) --bis;
    if (bis > von) schluessel_.emplace_back(0, text.substr(von, bis - von), 1, 1);
    anfang = ende + 1;
  }
}
