#ifndef TAVO_ERWEITERUNG_H_
#define TAVO_ERWEITERUNG_H_

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/unterfallart.h"

// Flags of an extension; their meaning belongs to the host.
enum tavo_erweiterung_flag_t {
  TAVO_ERWEITERUNG_FLAG_STANDARD = 0,
};

namespace tavo {
namespace tavoplugin {

using ZeitraeumeNachUnterfallart = std::map<Unterfallart, std::list<Veranlagungszeitraum>>;

// One extension a plug-in registers. The registration object keeps a copy
// (clone) of every extension it receives.
class TAVO_HOST_API TaVoErweiterung {
 public:
  // Virtual because clone() hands out base pointers; deleting one must run the destructor of the
  // concrete class.
  virtual ~TaVoErweiterung();
  // Each concrete class has to override this itself, since a copy made by a parent class would
  // lose the fields added below it.
  virtual TaVoErweiterung* clone() const = 0;
  // "validierung", "verarbeitungsinformation", "druckvorlagen", "feldinfo".
  virtual const char* getArt() const = 0;

  void setzeFlag(tavo_erweiterung_flag_t flag, bool wert);
  const std::map<int, bool>& getFlags() const { return flags_; }

 private:
  // Keyed by the number of the flag. The map starts empty, so a missing entry can be told apart
  // from a flag stored as false.
  std::map<int, bool> flags_;
};

// An extension served by a factory that the host finds by its name.
class TAVO_HOST_API TaVoServiceErweiterung : public TaVoErweiterung {
 public:
  // clone() and getArt() stay pure at this level, so this class cannot be instantiated and serves
  // only as a common base.
  ~TaVoServiceErweiterung() override;
  void setServiceFactoryName(const std::string& name) { factoryName_ = name; }
  const std::string& getServiceFactoryName() const { return factoryName_; }

 private:
  std::string factoryName_;
};

class TAVO_HOST_API TaVoValidierungsServiceErweiterung : public TaVoServiceErweiterung {
 public:
  explicit TaVoValidierungsServiceErweiterung(const ZeitraeumeNachUnterfallart& zeitraeume);
  ~TaVoValidierungsServiceErweiterung() override;
  TaVoErweiterung* clone() const override;
  const char* getArt() const override;

  // Appends without looking for duplicates; the conditions keep the order of the calls.
  void addVorbedingung(const Bedingung& bedingung) { vorbedingungen_.push_back(bedingung); }
  const ZeitraeumeNachUnterfallart& getZeitraeume() const { return zeitraeume_; }
  const std::vector<Bedingung>& getVorbedingungen() const { return vorbedingungen_; }

 private:
  // Each data kind occurs once with the list of its periods. There is no setter, so coverage is
  // settled at construction.
  ZeitraeumeNachUnterfallart zeitraeume_;
  std::vector<Bedingung> vorbedingungen_;
};

class TAVO_HOST_API TaVoVerarbeitungsinformationserweiterung : public TaVoServiceErweiterung {
 public:
  // One exact combination of four values. Several periods of the same data kind need one entry
  // each.
  struct Anwendungsfall {
    std::string verfahren;
    std::string datenart;
    Unterfallart unterfallart;
    Veranlagungszeitraum zeitraum;
  };
  TaVoVerarbeitungsinformationserweiterung();
  ~TaVoVerarbeitungsinformationserweiterung() override;
  TaVoErweiterung* clone() const override;
  const char* getArt() const override;

  void fuegeAnwendungsfallHinzu(const std::string& verfahren, const std::string& datenart,
                                const Unterfallart& unterfallart,
                                const Veranlagungszeitraum& zeitraum);
  const std::vector<Anwendungsfall>& getAnwendungsfaelle() const { return anwendungsfaelle_; }

 private:
  std::vector<Anwendungsfall> anwendungsfaelle_;
};

class TAVO_HOST_API TaVoDruckvorlagenServiceErweiterung : public TaVoServiceErweiterung {
 public:
  TaVoDruckvorlagenServiceErweiterung();
  ~TaVoDruckvorlagenServiceErweiterung() override;
  TaVoErweiterung* clone() const override;
  const char* getArt() const override;

  void addUnterstuetzteUnterfallArt(const Unterfallart& unterfallart,
                                    const Veranlagungszeitraum& zeitraum);
  // Returns a reference into this object, so it must not outlive the extension, and a later add
  // may invalidate iterators taken from it.
  const std::vector<std::pair<Unterfallart, Veranlagungszeitraum>>& getUnterstuetzteUnterfallArten()
      const {
    return unterfallArten_;
  }

 private:
  std::vector<std::pair<Unterfallart, Veranlagungszeitraum>> unterfallArten_;
};

class TAVO_HOST_API TaVoFeldInfoDatenServiceErweiterung : public TaVoServiceErweiterung {
 public:
  explicit TaVoFeldInfoDatenServiceErweiterung(const ZeitraeumeNachUnterfallart& zeitraeume);
  ~TaVoFeldInfoDatenServiceErweiterung() override;
  TaVoErweiterung* clone() const override;
  const char* getArt() const override;

  const ZeitraeumeNachUnterfallart& getZeitraeume() const { return zeitraeume_; }

 private:
  // Same shape as the coverage of the validation extension, but without preconditions beside it.
  ZeitraeumeNachUnterfallart zeitraeume_;
};

}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_ERWEITERUNG_H_
