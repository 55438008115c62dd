#ifndef PLAUSA_GEMEINSAM_TEXT_H_
#define PLAUSA_GEMEINSAM_TEXT_H_

// Text and number helpers shared by the whole plug-in. They work on bytes (the
// data is single-byte ISO 8859-15), take their arguments by const reference,
// return new strings and keep no state, so they may run on any thread. None of
// them fails on any input text.
//
// The code (gemeinsam/) is compiled into both the host library (exported)
// and the plug-in (hidden), like the period class that uses it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "gemeinsam/werte_api.h"

namespace plausa {
namespace util {

// Blank, tab, carriage return and line feed: the set every trimming helper
// uses unless told otherwise.
inline constexpr char BLANKS[] = " \t\r\n";

// Decimal text: a minus sign for negative values, no leading zeros, no
// grouping, no blanks.
PLAUSA_WERTE_API std::string toString(int wert);
PLAUSA_WERTE_API std::string toString(unsigned int wert);
PLAUSA_WERTE_API std::string toString(long wert);
PLAUSA_WERTE_API std::string toString(unsigned long wert);
PLAUSA_WERTE_API std::string toString(long long wert);
PLAUSA_WERTE_API std::string toString(unsigned long long wert);
// "true" or "false".
PLAUSA_WERTE_API std::string toString(bool wert);
// A C string would silently convert to bool; refuse it at compile time.
std::string toString(const char*) = delete;

// Whether `c` is one of the ASCII digits '0' to '9'.
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `text` without the characters of `zeichen` at its start and its end.
PLAUSA_WERTE_API std::string trim(const std::string& text, const std::string& zeichen = BLANKS);

// `text` trimmed; a leading '+' or '-' is then removed and the rest trimmed
// again. Only one sign character is removed.
PLAUSA_WERTE_API std::string stripSign(const std::string& text);

// stripSign(text), or "0" when that is empty.
PLAUSA_WERTE_API std::string absDigits(const std::string& text);

// `text` with `fill` put in front until it is `n` characters long; unchanged
// when it already has `n` characters or more.
PLAUSA_WERTE_API std::string padLeft(const std::string& text, std::size_t n, char fill);

// The number in `text` with its digits padded with zeros to `n`: a leading
// minus sign stays in front of the zeros, a plus sign and blanks are dropped.
// "-5" to 3 gives "-005"; " +7 " to 2 gives "07"; blanks only give n zeros
// (one zero for n = 0).
PLAUSA_WERTE_API std::string zeroPad(const std::string& text, std::size_t n);

// zeroPad without the padding: "-" when the trimmed text begins with '-',
// followed by absDigits of it. " - 42 " gives "-42", "+" gives "0".
PLAUSA_WERTE_API std::string normalizeInteger(const std::string& text);

// True when every byte is '0' to '9'; true for the empty text.
PLAUSA_WERTE_API bool isAllDigits(const std::string& text);

// True when stripSign(text) is not empty and all digits.
PLAUSA_WERTE_API bool isIntegerText(const std::string& text);

// True when the trimmed text is not empty and, without its sign, consists of
// digits and at most one comma (a lone sign or comma counts as true).
PLAUSA_WERTE_API bool isDecimalCommaText(const std::string& text);

// The part of `text` before the first `trenner`; all of `text` when it does
// not occur.
PLAUSA_WERTE_API std::string prefixBefore(const std::string& text, const std::string& trenner);

// The integer in `text` (see isIntegerText), or the integer part of a number
// with a decimal comma (see isDecimalCommaText: "12,99" gives 12); 0 for any
// other text. Values beyond the 64-bit range give the nearest limit.
PLAUSA_WERTE_API std::int64_t toInt64(const std::string& text);

// Reads like the C library's atoi: leading white space is skipped, an
// optional sign read, then the digits up to the first other byte; 0 when there
// are none. Unlike atoi, whose overflow is undefined, a value beyond the int
// range gives the nearest limit.
PLAUSA_WERTE_API int toInt(const std::string& text);

// Each byte through tolower / toupper of the current C locale; in the "C"
// locale only A-Z / a-z change.
PLAUSA_WERTE_API std::string toLowerCopy(const std::string& text);
PLAUSA_WERTE_API std::string toUpperCopy(const std::string& text);

// Splits `text` at the first `trenner`: `links` gets the part before it,
// `rechts` the part after it. Without `trenner`, `links` gets all of `text`
// and `rechts` the empty text. Both outputs are replaced; they may alias
// `text`.
PLAUSA_WERTE_API void split(const std::string& trenner, const std::string& text, std::string& links,
                            std::string& rechts);

}  // namespace util
}  // namespace plausa

#endif  // PLAUSA_GEMEINSAM_TEXT_H_
