#ifndef PLAUSA_KENNZAHL_KENNZAHL_DEFINITION_H_
#define PLAUSA_KENNZAHL_KENNZAHL_DEFINITION_H_

#include <cstdint>

namespace plausa {

// One compiled-in rule record of a Kennzahl 0 to 99. Texts are fixed-size
// arrays so that the table is constant data without constructors; each holds
// its longest text plus the terminating zero (maxWert up to 13 characters).
// A record with a non-empty status ("R" reserved, "N" not used) carries no
// rules: every other field is zero or empty.
struct KennzahlDefinition {
  std::uint16_t kennzahl;
  char status[2];                  // "R", "N" or empty for an active Kennzahl
  std::uint16_t gueltigAb;         // first tax year in force
  std::uint16_t gueltigBis;        // last tax year in force (2099: no end)
  std::uint8_t merkmal1;           // flag 0 or 1
  std::uint8_t merkmal2;           // flag 0 or 1
  char typ[2];                     // "N" numeric, "C" character data, or empty
  char maxWert[14];                // largest admissible value, signed decimal
  std::uint16_t nachkommastellen;  // 0 whole euros, 2 euros and cents
  std::uint16_t minStellen;
  std::uint16_t maxStellen;
  std::uint8_t pflicht;       // 1: mandatory in the years in force
  std::uint16_t sonderregel;  // form-specific rule: 0, 5, 12 or 13
};

}  // namespace plausa

#endif  // PLAUSA_KENNZAHL_KENNZAHL_DEFINITION_H_
