#ifndef TAVO_KENNZAHL_META_INFORMATION_H_
#define TAVO_KENNZAHL_META_INFORMATION_H_

#include <set>
#include <string>

#include <boost/shared_ptr.hpp>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/feld_format.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

// What a host is told about one field of a year and form sheet.
class TAVO_HOST_API IKennzahlMetaInformation {
 public:
  virtual ~IKennzahlMetaInformation();
  virtual const std::string& getFeldName() const = 0;
  virtual const std::string& getKennzahl() const = 0;
  virtual int getMaxLaenge() const = 0;
  // The field's format, or null when it has none.
  virtual boost::shared_ptr<const IFeldFormat> getFormat() const = 0;
};

}  // namespace iface
}  // namespace tavoplugin

namespace data {

using tavo::tavoplugin::iface::IFeldFormat;

// The host's meta information of a field, filled through its setters.
// setFormat copies the format object it is given (the caller's object may die
// right after the call); the copy is held by a shared pointer and shared by
// copies of this object.
class TAVO_HOST_API KennzahlMetaInformation
    : public tavo::tavoplugin::iface::IKennzahlMetaInformation {
 public:
  // EingefKZ codes.
  enum { kEingefLeer = 0, kEingefP = 1, kEingefJ = 2, kEingefE = 3, kEingefS = 4 };

  KennzahlMetaInformation();  // texts empty, numbers 0, no format, EingefKZ -1
  ~KennzahlMetaInformation() override;
  KennzahlMetaInformation(const KennzahlMetaInformation&) = default;
  KennzahlMetaInformation& operator=(const KennzahlMetaInformation&) = default;

  void setFeldName(const std::string& wert) { feldName_ = wert; }
  void setVeranlagungszeitraum(const Veranlagungszeitraum& wert) { zeitraum_ = wert; }
  void setSonderDruck(const std::string& wert) { sonderDruck_ = wert; }
  void setSachbereich(const std::string& wert) { sachbereich_ = wert; }
  void setUntersachbereich(const std::string& wert) { untersachbereich_ = wert; }
  void setKennzahl(const std::string& wert) { kennzahl_ = wert; }
  void setZeilenindex(int wert) { zeilenindex_ = wert; }
  void setHatFuehrende0(bool wert) { hatFuehrende0_ = wert; }
  void setLfdNrVordruck(unsigned long wert) { lfdNrVordruck_ = wert; }
  void setMaxLaenge(int wert) { maxLaenge_ = wert; }
  void setMaxMZI(int wert) { maxMZI_ = wert; }
  void setEingefKZ(int wert) { eingefKZ_ = wert; }
  void setVordruckName(const std::string& wert) { vordruckName_ = wert; }
  void setFormat(const IFeldFormat& format);
  void setFormat(const boost::shared_ptr<const IFeldFormat>& format) { format_ = format; }

  const std::string& getFeldName() const override { return feldName_; }
  const Veranlagungszeitraum& getVeranlagungszeitraum() const { return zeitraum_; }
  const std::string& getSonderDruck() const { return sonderDruck_; }
  const std::string& getSachbereich() const { return sachbereich_; }
  const std::string& getUntersachbereich() const { return untersachbereich_; }
  const std::string& getKennzahl() const override { return kennzahl_; }
  int getZeilenindex() const { return zeilenindex_; }
  bool getHatFuehrende0() const { return hatFuehrende0_; }
  unsigned long getLfdNrVordruck() const { return lfdNrVordruck_; }
  int getMaxLaenge() const override { return maxLaenge_; }
  int getMaxMZI() const { return maxMZI_; }
  int getEingefKZ() const { return eingefKZ_; }
  const std::string& getVordruckName() const { return vordruckName_; }
  boost::shared_ptr<const IFeldFormat> getFormat() const override { return format_; }

 private:
  std::string feldName_;
  Veranlagungszeitraum zeitraum_;
  std::string sonderDruck_;
  std::string sachbereich_;
  std::string untersachbereich_;
  std::string kennzahl_;
  int zeilenindex_ = 0;
  bool hatFuehrende0_ = false;
  unsigned long lfdNrVordruck_ = 0;
  int maxLaenge_ = 0;
  int maxMZI_ = 0;
  int eingefKZ_ = -1;
  std::string vordruckName_;
  boost::shared_ptr<const IFeldFormat> format_;
};

// Orders texts the way a German reader expects them (umlauts next to their
// base letters, case ignored first); a strict weak order.
struct TAVO_HOST_API GermanLexOrderCompare {
  bool operator()(const std::string& a, const std::string& b) const;
};

// The selection texts of a field.
class TAVO_HOST_API AuswahllistenInformation {
 public:
  using WerteSet = std::set<std::string, GermanLexOrderCompare>;
  AuswahllistenInformation();
  void setFeldName(const std::string& wert) { feldName_ = wert; }
  void setEnumerationSet(const WerteSet& werte) { werte_ = werte; }
  const std::string& getFeldName() const { return feldName_; }
  const WerteSet& getEnumerationSet() const { return werte_; }

 private:
  std::string feldName_;
  WerteSet werte_;
};

}  // namespace data
}  // namespace tavo

#endif  // TAVO_KENNZAHL_META_INFORMATION_H_
