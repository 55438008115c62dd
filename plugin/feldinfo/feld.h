#ifndef PLAUSA_FELDINFO_FELD_H_
#define PLAUSA_FELDINFO_FELD_H_

#include <cstdint>
#include <string>

#include "feldinfo/feld_jahr_key.h"

namespace plausa {

// A field of a year and the sort id of the form that holds it.
class Feld {
 public:
  Feld() : sortId(0) {}
  Feld(const std::string& jahr, const std::string& feldkennung)
      : jahr(jahr), feldkennung(feldkennung), sortId(0) {}
  virtual ~Feld();
  Feld(const Feld&) = default;
  Feld& operator=(const Feld&) = default;

  FeldJahrKey getFeldJahrKey() const { return FeldJahrKey(jahr, feldkennung); }
  const std::string& getJahr() const { return jahr; }
  const std::string& getFeldkennung() const { return feldkennung; }
  std::uint32_t getSortId() const { return sortId; }
  void setSortId(std::uint32_t wert) { sortId = wert; }

 private:
  std::string jahr;
  std::string feldkennung;
  std::uint32_t sortId;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_H_
