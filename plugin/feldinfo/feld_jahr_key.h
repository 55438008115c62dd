#ifndef PLAUSA_FELDINFO_FELD_JAHR_KEY_H_
#define PLAUSA_FELDINFO_FELD_JAHR_KEY_H_

#include <ostream>
#include <string>

namespace plausa {

// The key of a field in a year: the year as decimal text and the Feldkennung.
// Ordered by year, then Feldkennung, both byte by byte.
class FeldJahrKey {
 public:
  FeldJahrKey() = default;
  FeldJahrKey(const std::string& jahr, const std::string& feldkennung)
      : jahr(jahr), feldkennung(feldkennung) {}
  virtual ~FeldJahrKey();
  FeldJahrKey(const FeldJahrKey&) = default;
  FeldJahrKey& operator=(const FeldJahrKey&) = default;

  bool operator<(const FeldJahrKey& other) const {
    if (jahr == other.jahr) return feldkennung < other.feldkennung;
    return jahr < other.jahr;
  }

  const std::string& getJahr() const { return jahr; }
  const std::string& getFeldkennung() const { return feldkennung; }

 private:
  std::string jahr;
  std::string feldkennung;
};

// "FeldJahrKey:={Jahr=2008, Feldkennung=09}" and a line end.
std::ostream& operator<<(std::ostream& out, const FeldJahrKey& key);

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_JAHR_KEY_H_
