#ifndef PLAUSA_FELDINFO_FORMULAR_SATZ_H_
#define PLAUSA_FELDINFO_FORMULAR_SATZ_H_

#include <cstdint>
#include <string>

#include "feldinfo/formular_key.h"

namespace plausa {

// The record of a form (Vordruck) of a year in the form table. Comparisons look at
// the sort id alone: two forms of one sort id are equal whatever their year or
// name.
class FormularSatz {
 public:
  FormularSatz();
  FormularSatz(std::int32_t jahr, std::uint32_t sortId);
  virtual ~FormularSatz();
  FormularSatz(const FormularSatz&) = default;
  FormularSatz& operator=(const FormularSatz&) = default;

  virtual bool operator>(const FormularSatz& other) const { return sortId > other.sortId; }
  virtual bool operator<(const FormularSatz& other) const { return sortId < other.sortId; }
  virtual bool operator==(const FormularSatz& other) const { return sortId == other.sortId; }

  FormularKey getFormularKey() const { return FormularKey(jahr, sortId); }
  std::int32_t getJahr() const { return jahr; }
  std::uint32_t getSortId() const { return sortId; }
  std::string getVordruckName() const { return vordruckName; }
  std::int32_t getUnterfallArt() const { return unterfallArt; }
  std::int32_t getZusatzwert1() const { return zusatzwert1; }
  std::int32_t getZusatzwert2() const { return zusatzwert2; }

  void setVordruckName(const std::string& wert) { vordruckName = wert; }
  void setUnterfallArt(std::int32_t wert) { unterfallArt = wert; }
  void setZusatzwert1(std::int32_t wert) { zusatzwert1 = wert; }
  void setZusatzwert2(std::int32_t wert) { zusatzwert2 = wert; }

 private:
  std::int32_t jahr;
  std::uint32_t sortId;
  std::string vordruckName;
  std::int32_t unterfallArt;
  std::int32_t zusatzwert1;
  std::int32_t zusatzwert2;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FORMULAR_SATZ_H_
