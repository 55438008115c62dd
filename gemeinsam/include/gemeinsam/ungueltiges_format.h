#ifndef PLAUSA_GEMEINSAM_UNGUELTIGES_FORMAT_H_
#define PLAUSA_GEMEINSAM_UNGUELTIGES_FORMAT_H_

#include <stdexcept>
#include <string>

namespace plausa {

// A text that does not match the format it is read with; what() names the
// first fault in the ISO 8859-15 text a user sees. Thrown and caught inside
// the code of this folder only: nothing lets it cross into a host or plug-in.
class UngueltigesFormat : public std::runtime_error {
 public:
  explicit UngueltigesFormat(const std::string& meldung) : std::runtime_error(meldung) {}
};

}  // namespace plausa

#endif  // PLAUSA_GEMEINSAM_UNGUELTIGES_FORMAT_H_
