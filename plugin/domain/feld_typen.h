#ifndef PLAUSA_DOMAIN_FELD_TYPEN_H_
#define PLAUSA_DOMAIN_FELD_TYPEN_H_

#include <cstring>

// The type letters of field formats and the groups the Kennzahl checks treat
// alike. The field tables here use:
//   C  text                       J  yes flag ("1")
//   N  whole amount, sign '-'     P  amount in cents, sign '-'
//   U  whole number, no sign      %  number with two decimals, no sign
//   O  digits kept as text (postcodes, house numbers)
// F, G, M, R, S, V and Y are further letters a host's format may carry; the
// groups say how each is checked. The letter 0 stands for "no format" and
// belongs to no group.
namespace plausa {
namespace feldtyp {

// Checked as integer texts.
inline constexpr char kNumerisch[] = "%FGJMNOPRSUVY";
// A '+' sign in front is refused.
inline constexpr char kOhnePlus[] = "%FGMNOPRSUV";
// A '-' sign is refused.
inline constexpr char kOhneMinus[] = "%FGJORUY";
// Whole numbers: no leading zero from two characters on.
inline constexpr char kNullenGanzzahl[] = "GMNOU";
// Amounts in whole cents (written with a decimal point, read without it): no
// leading zero from four characters on, as "000" is 0.00.
inline constexpr char kCent[] = "%PRS";
// The value zero is refused.
inline constexpr char kOhneNull[] = "GJMRS";
// At least three digits (a cent amount has two after the point).
inline constexpr char kMindestens3[] = "%FPRSV";
// Text of at least five characters.
inline constexpr char kText5 = 'C';

// Whether `typ` is one of `gruppe`.
inline bool inGruppe(char typ, const char* gruppe) {
  return typ != '\0' && std::strchr(gruppe, typ) != nullptr;
}

}  // namespace feldtyp
}  // namespace plausa

#endif  // PLAUSA_DOMAIN_FELD_TYPEN_H_
