#ifndef PLAUSA_GEMEINSAM_ZEITRAUM_PARSER_H_
#define PLAUSA_GEMEINSAM_ZEITRAUM_PARSER_H_

#include <string>

namespace plausa {

// The fields that reading a period string fills, with their initial values.
struct ZeitraumFelder {
  int art = -1;
  int jahr = 0;
  int monat = 0;
  int tag = 0;
  int quartal = -1;
};

// Reads `periode` with `format` (Y year, M or Z month or period code, T day
// digit; '-', '/' and '\' separators) into `felder`: the digits are appended
// to the fields, then the kind and quarter are set and a year below 1000 is
// completed (98, 99 to 1998, 1999, others plus 2000). Throws
// UngueltigesFormat with a message naming the first fault; `felder` then keeps what was read before
// it. This is the parse behind Veranlagungszeitraum, kept apart so that its messages can be
// checked. REQUIRES: `format` is not null.
void parseZeitraum(const std::string& periode, const char* format, ZeitraumFelder& felder);

}  // namespace plausa

#endif  // PLAUSA_GEMEINSAM_ZEITRAUM_PARSER_H_
