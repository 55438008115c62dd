/*
 * Builds, copies and exchanges field records. Assignment rests on the copy constructor and swap:
 * the argument is the fresh copy, and swap moves its contents into the target.
 */
#include "feldinfo/feld_kennzahl.h"

#include <utility>

namespace plausa {

// The numbers and the flag have no value of their own, so they are set here; the strings start
// empty and format starts null.
FeldKennzahl::FeldKennzahl() : zeilenindex(0), lfdNrVordruck(0), hatFuehrende0(false) {}

FeldKennzahl::FeldKennzahl(const Veranlagungszeitraum& veranlagungszeitraum,
                           const std::string& feldName, std::int32_t zeilenindex,
                           std::uint32_t lfdNrVordruck, const std::string& sachbereich,
                           const std::string& untersachbereich, const std::string& kennzahl,
                           const FormatPtr& format, bool hatFuehrende0,
                           const std::string& sonderDruck, const std::string& maxLaenge,
                           const std::string& eingefKZ, const std::string& maxMZI)
    : veranlagungszeitraum(veranlagungszeitraum),
      feldName(feldName),
      zeilenindex(zeilenindex),
      lfdNrVordruck(lfdNrVordruck),
      sachbereich(sachbereich),
      untersachbereich(untersachbereich),
      kennzahl(kennzahl),
      format(format),
      hatFuehrende0(hatFuehrende0),
      sonderDruck(sonderDruck),
      maxLaenge(maxLaenge),
      eingefKZ(eingefKZ),
      maxMZI(maxMZI) {}

FeldKennzahl::~FeldKennzahl() = default;

FeldKennzahl::FeldKennzahl(const FeldKennzahl& other) = default;

// The copy is made before the target is touched, so a failed copy leaves it unchanged, and
// self-assignment works.
FeldKennzahl& FeldKennzahl::operator=(FeldKennzahl other) {
  swap(other);
  return *this;
}

// Must name every field: assignment goes through here, so one left out would keep its old value
// when assigned.
void FeldKennzahl::swap(FeldKennzahl& other) {
  using std::swap;
  swap(veranlagungszeitraum, other.veranlagungszeitraum);
  swap(feldName, other.feldName);
  swap(zeilenindex, other.zeilenindex);
  swap(lfdNrVordruck, other.lfdNrVordruck);
  swap(sachbereich, other.sachbereich);
  swap(untersachbereich, other.untersachbereich);
  swap(kennzahl, other.kennzahl);
  // Exchanges the two pointers without touching the reference counts.
  format.swap(other.format);
  swap(hatFuehrende0, other.hatFuehrende0);
  swap(sonderDruck, other.sonderDruck);
  swap(maxLaenge, other.maxLaenge);
  swap(eingefKZ, other.eingefKZ);
  swap(maxMZI, other.maxMZI);
}

}  // namespace plausa
