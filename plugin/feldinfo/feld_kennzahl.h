/*
 * Carries one answer of the Kennzahl look-up to its caller. KennzahlTabelle passes the parts to
 * the long constructor, and the getters hand them out by value, so nothing a caller does with a
 * result reaches back into the object. There are no setters; afterwards the contents change
 * through assignment or swap. The host format is held as a shared pointer to const, which lets
 * many values use one format object without altering it.
 */
#ifndef PLAUSA_FELDINFO_FELD_KENNZAHL_H_
#define PLAUSA_FELDINFO_FELD_KENNZAHL_H_

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/feld_format.h"

namespace plausa {

// Everything the host is told about one field of one year and form sheet. A
// value; copies share the host field-format object, which dies with the last
// Kennzahl that refers to it.
class FeldKennzahl {
 public:
  using FormatPtr = boost::shared_ptr<const tavo::tavoplugin::iface::IFeldFormat>;

  FeldKennzahl();
  FeldKennzahl(const Veranlagungszeitraum& veranlagungszeitraum, const std::string& feldName,
               std::int32_t zeilenindex, std::uint32_t lfdNrVordruck,
               const std::string& sachbereich, const std::string& untersachbereich,
               const std::string& kennzahl, const FormatPtr& format, bool hatFuehrende0,
               const std::string& sonderDruck, const std::string& maxLaenge,
               const std::string& eingefKZ, const std::string& maxMZI);
  virtual ~FeldKennzahl();
  FeldKennzahl(const FeldKennzahl& other);
  // The argument is copied before this object is touched, so a copy that throws leaves the old
  // contents in place.
  FeldKennzahl& operator=(FeldKennzahl other);  // copy and swap

  void swap(FeldKennzahl& other);

  Veranlagungszeitraum getVeranlagungszeitraum() const { return veranlagungszeitraum; }
  std::string getFeldName() const { return feldName; }
  std::int32_t getZeilenindex() const { return zeilenindex; }
  std::uint32_t getLfdNrVordruck() const { return lfdNrVordruck; }
  std::string getSachbereich() const { return sachbereich; }
  std::string getUntersachbereich() const { return untersachbereich; }
  std::string getKennzahl() const { return kennzahl; }
  // Null when the table's record has no format or an unknown type code; test it before use.
  FormatPtr getFormat() const { return format; }
  bool getHatFuehrende0() const { return hatFuehrende0; }
  std::string getSonderDruck() const { return sonderDruck; }
  std::string getMaxLaenge() const { return maxLaenge; }
  std::string getEingefKZ() const { return eingefKZ; }
  std::string getMaxMZI() const { return maxMZI; }

 private:
  Veranlagungszeitraum veranlagungszeitraum;
  std::string feldName;
  std::int32_t zeilenindex;
  std::uint32_t lfdNrVordruck;
  std::string sachbereich;
  std::string untersachbereich;
  std::string kennzahl;
  FormatPtr format;
  // KennzahlTabelle passes true for the record value 1 and false for other values.
  bool hatFuehrende0;
  std::string sonderDruck;
  std::string maxLaenge;
  std::string eingefKZ;
  std::string maxMZI;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_KENNZAHL_H_
