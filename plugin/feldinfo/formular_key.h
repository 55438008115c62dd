#ifndef PLAUSA_FELDINFO_FORMULAR_KEY_H_
#define PLAUSA_FELDINFO_FORMULAR_KEY_H_

#include <cstdint>
#include <ostream>

namespace plausa {

// The key of a form in a year. Ordered by sort id first, then by year, so all
// forms of one sort id sit together whatever their year.
class FormularKey {
 public:
  FormularKey() : jahr(0), sortId(0) {}
  FormularKey(std::int32_t jahr, std::uint32_t sortId) : jahr(jahr), sortId(sortId) {}
  virtual ~FormularKey();
  FormularKey(const FormularKey&) = default;
  FormularKey& operator=(const FormularKey&) = default;

  bool operator<(const FormularKey& other) const {
    if (sortId != other.sortId) return sortId < other.sortId;
    return jahr < other.jahr;
  }

  std::int32_t getJahr() const { return jahr; }
  std::uint32_t getSortId() const { return sortId; }

 private:
  std::int32_t jahr;
  std::uint32_t sortId;
};

// "FormularKey:={Jahr=2011, sortId=58001}" and a line end.
std::ostream& operator<<(std::ostream& out, const FormularKey& key);

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FORMULAR_KEY_H_
