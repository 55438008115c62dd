#ifndef PLAUSA_FELDINFO_JAHR_INDEX_H_
#define PLAUSA_FELDINFO_JAHR_INDEX_H_

#include <string>

namespace plausa {

// The position of a supported tax year ("2008" to "2013") as 0 to 5; the
// tables keep their years in this order. Throws std::logic_error
// "Jahr: <jahr> wird nicht unterstützt!" (in ISO 8859-15) for any other text.
int jahrIndex(const std::string& jahr);
// jahrIndex of the year's decimal text, without making the text unless the
// year is refused.
int jahrIndex(int jahr);

// Throws the std::logic_error of jahrIndex for `jahr`.
[[noreturn]] void meldeNichtUnterstuetztesJahr(const std::string& jahr);

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_JAHR_INDEX_H_
