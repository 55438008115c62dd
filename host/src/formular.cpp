/*
 * Holds the values of a form and orders forms by sort id, with the period deciding between equal
 * ids.
 */
#include "tavo/formular.h"

namespace tavo {
namespace common {

Formular::Formular() : sortId_(0), zusatzwert1_(0), zusatzwert2_(0) {}

Formular::Formular(const Veranlagungszeitraum& zeitraum, const Unterfallart& unterfallart,
                   const std::string& vordruckName, unsigned long sortId, int zusatzwert1,
                   int zusatzwert2)
    : zeitraum_(zeitraum),
      unterfallart_(unterfallart),
      vordruckName_(vordruckName),
      sortId_(sortId),
      zusatzwert1_(zusatzwert1),
      zusatzwert2_(zusatzwert2) {}

Formular::~Formular() = default;

// The form name, the kind and the extra values take no part, so forms that differ only there are
// equivalent in a sorted container.
bool Formular::operator<(const Formular& other) const {
  if (sortId_ != other.sortId_) return sortId_ < other.sortId_;
  return zeitraum_.compare(other.zeitraum_) < 0;
}

}  // namespace common
}  // namespace tavo
