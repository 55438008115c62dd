#ifndef TAVO_STEUERFALL_H_
#define TAVO_STEUERFALL_H_

#include <cstddef>
#include <memory>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/feld_schluessel.h"
#include "tavo/unterfallart.h"

namespace tavo {
namespace data {

// Walks the fields of a case in document order. Positioned on a field while
// istGueltig(); fields appended while walking are reached as well.
class TAVO_HOST_API FeldIterator {
 public:
  virtual ~FeldIterator();
  virtual bool istGueltig() const = 0;
  virtual void weiter() = 0;
  virtual std::string getName() const = 0;
  virtual std::string getWert() const = 0;
  virtual int getIndex() const = 0;
  virtual int getNr1() const = 0;
  virtual int getNr2() const = 0;
  virtual FeldSchluessel getFeldSchluessel() const = 0;
};

// A tax case: data kind, assessment period, tax-office number and an ordered
// list of fields keyed by (index, name, nr1, nr2), index -1 and 0 being the
// same. Look-ups by name alone address index 0. A case belongs to one thread
// at a time.
class TAVO_HOST_API TaVoSteuerFallBase {
 public:
  TaVoSteuerFallBase(const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum,
                     long finanzamtsnummer);
  TaVoSteuerFallBase(const TaVoSteuerFallBase& other);
  TaVoSteuerFallBase& operator=(const TaVoSteuerFallBase& other);
  virtual ~TaVoSteuerFallBase();

  long getFinanzamtsnummer() const;
  const Veranlagungszeitraum& getVeranlagungszeitraum() const;
  Unterfallart getUnterfallart() const;

  bool hatFeld(const char* name, int nr1, int nr2) const;
  bool hatFeld(int index, const std::string& name, int nr1, int nr2) const;
  bool hatFeld(const FeldSchluessel& key) const;

  // The field's value; `gefunden` tells whether the field exists (the empty
  // text is returned when it does not).
  const std::string& getFeldWert(bool& gefunden, const std::string& name, int nr1, int nr2) const;
  const std::string& getFeldWert(bool& gefunden, int index, const std::string& name, int nr1,
                                 int nr2) const;

  // Sets an existing field's value in place, or appends a new field at the
  // end. `modus` belongs to the host's protocol and does not change this.
  void setzeFeldWert(const FeldSchluessel& key, const std::string& wert, int modus);

  // Appends a new field; false, and nothing changed, when the key exists.
  bool fuegeFeldHinzu(const FeldSchluessel& key, const std::string& wert);

  // An iterator owned by the case, positioned at the first field. Each call
  // gives a fresh one; all stay valid until the case is destroyed.
  FeldIterator* getFeldIterator() const;

  std::size_t getFeldAnzahl() const;
  // The position in iteration order of the field with this key (index -1
  // and 0 the same), or getFeldAnzahl() when the case has no such field.
  std::size_t getFeldPosition(int index, const std::string& name, int nr1, int nr2) const;
  // The i-th field in iteration order; REQUIRES: i < getFeldAnzahl().
  const FeldSchluessel& getFeldSchluessel(std::size_t i) const;
  const std::string& getFeldWertAn(std::size_t i) const;

 private:
  struct Daten;
  std::unique_ptr<Daten> daten_;
};

namespace anmst {

// A case of the VAT advance return with the version attribute of its return
// and whether it registers the special prepayment (SVZ).
class TAVO_HOST_API TaVoAnmeldeSteuerFall : public TaVoSteuerFallBase {
 public:
  TaVoAnmeldeSteuerFall(const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum,
                        long finanzamtsnummer, const std::string& version, bool svzAnmeldung);
  ~TaVoAnmeldeSteuerFall() override;

  const std::string& getVersion() const;
  bool istSVZAnmeldung() const;

 private:
  std::string version_;
  bool svzAnmeldung_;
};

}  // namespace anmst
}  // namespace data
}  // namespace tavo

#endif  // TAVO_STEUERFALL_H_
