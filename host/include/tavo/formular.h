#ifndef TAVO_FORMULAR_H_
#define TAVO_FORMULAR_H_

#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/unterfallart.h"

namespace tavo {
namespace common {

// A form (Vordruck) of a data kind and year as the host knows it.
class TAVO_HOST_API Formular {
 public:
  Formular();  // empty period and name, Unterfallart without code, numbers 0
  Formular(const Veranlagungszeitraum& zeitraum, const Unterfallart& unterfallart,
           const std::string& vordruckName, unsigned long sortId, int zusatzwert1, int zusatzwert2);
  virtual ~Formular();
  Formular(const Formular&) = default;
  Formular& operator=(const Formular&) = default;

  const Veranlagungszeitraum& getVeranlagungszeitraum() const { return zeitraum_; }
  const Unterfallart& getUnterfallart() const { return unterfallart_; }
  const std::string& getVordruckName() const { return vordruckName_; }
  unsigned long getSortId() const { return sortId_; }
  int getZusatzwert1() const { return zusatzwert1_; }
  int getZusatzwert2() const { return zusatzwert2_; }

  // By sort id, then period.
  bool operator<(const Formular& other) const;

 private:
  Veranlagungszeitraum zeitraum_;
  Unterfallart unterfallart_;
  std::string vordruckName_;
  unsigned long sortId_;
  int zusatzwert1_;
  int zusatzwert2_;
};

}  // namespace common
}  // namespace tavo

#endif  // TAVO_FORMULAR_H_
