#ifndef PLAUSA_DOMAIN_ZEITRAUM_REGELN_H_
#define PLAUSA_DOMAIN_ZEITRAUM_REGELN_H_

#include <string>

// What the checks read from a period code (the last two digits of a period
// string: 1 to 12 months, 41 to 44 quarters, 0 the whole year or the SVZ
// registration, 19 a wage-tax year).
namespace plausa {
namespace zeitraumregel {

// The month a period code ends in: the month itself, the last month of a
// quarter (41 -> 3, ..., 44 -> 12), 0 for 0; -1 for any other code.
int monatVon(int code);

// Whether the code lies in July to December: months 7 to 12, quarters 43 and
// 44.
bool imZweitenHalbjahr(int code);

// Kennzahlen 68, 78 and 79 exist from July 2011 on; the field tables carry
// them for the whole of 2011.
inline constexpr const char* kKennzahlenAbJuli2011[] = {"68", "78", "79"};
bool istKennzahlAbJuli2011(const std::string& kennzahl);
// Whether `monat` (1 to 12) of `jahr` lies before that start within 2011.
bool vorJuli2011(int jahr, int monat);

}  // namespace zeitraumregel
}  // namespace plausa

#endif  // PLAUSA_DOMAIN_ZEITRAUM_REGELN_H_
