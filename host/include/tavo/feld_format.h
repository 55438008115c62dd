#ifndef TAVO_FELD_FORMAT_H_
#define TAVO_FELD_FORMAT_H_

#include <set>
#include <string>

#include "tavo/export.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

// The format of a field: a host class with its type letter. Every class keeps
// its constructor arguments so that they can be shown.
class TAVO_HOST_API IFeldFormat {
 public:
  virtual ~IFeldFormat();
  virtual char getTyp() const = 0;            // the type letter ('N', 'P', 'C', ...)
  virtual const char* getKlasse() const = 0;  // the class name, "FeldFormatZahl"
  virtual IFeldFormat* clone() const = 0;     // a new copy, owned by the caller
};

}  // namespace iface
}  // namespace tavoplugin

namespace tavobasis {

using tavo::tavoplugin::iface::IFeldFormat;

class TAVO_HOST_API FeldFormatDatum : public IFeldFormat {
 public:
  FeldFormatDatum(const std::string& datumsformat, char typ);
  ~FeldFormatDatum() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  // The return type stays IFeldFormat*, not the concrete class, so a caller needs a cast to reach
  // getDatumsformat on the copy.
  IFeldFormat* clone() const override;
  const std::string& getDatumsformat() const { return datumsformat_; }

 private:
  std::string datumsformat_;
  char typ_;
};

// Has the same fields as FeldFormatDatum but does not derive from it: a cast from one to the other
// fails, and getKlasse tells them apart.
class TAVO_HOST_API FeldFormatDatumBereich : public IFeldFormat {
 public:
  FeldFormatDatumBereich(const std::string& datumsformat, char typ);
  ~FeldFormatDatumBereich() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  const std::string& getDatumsformat() const { return datumsformat_; }

 private:
  std::string datumsformat_;
  char typ_;
};

// Numbers: length, sign rule ("NurMinusVorzeichen", "OhneVorzeichen", ...),
// decimal places, two further numbers and two flags.
class TAVO_HOST_API FeldFormatZahl : public IFeldFormat {
 public:
  FeldFormatZahl(int laenge, const std::string& vorzeichenregel, int nachkommastellen,
                 int zusatzzahl1, int zusatzzahl2, char kennzeichen1, char kennzeichen2, char typ);
  ~FeldFormatZahl() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  int getLaenge() const { return laenge_; }
  const std::string& getVorzeichenregel() const { return vorzeichenregel_; }
  int getNachkommastellen() const { return nachkommastellen_; }
  int getZusatzzahl1() const { return zusatzzahl1_; }
  int getZusatzzahl2() const { return zusatzzahl2_; }
  char getKennzeichen1() const { return kennzeichen1_; }
  char getKennzeichen2() const { return kennzeichen2_; }

 private:
  int laenge_;
  std::string vorzeichenregel_;
  int nachkommastellen_;
  // The two further numbers and the two flags are handed through as given; no rule for them is
  // applied here.
  int zusatzzahl1_;
  int zusatzzahl2_;
  char kennzeichen1_;
  char kennzeichen2_;
  char typ_;
};

// Amounts with and without cents take the arguments of FeldFormatZahl.
class TAVO_HOST_API FeldFormatGeldMitCent : public FeldFormatZahl {
 public:
  using FeldFormatZahl::FeldFormatZahl;
  // Adds no fields, and getTyp and all getters come from FeldFormatZahl. A dynamic_cast to
  // FeldFormatZahl therefore succeeds for amounts too, so code that tells the classes apart by
  // casts has to try the amount classes first.
  ~FeldFormatGeldMitCent() override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
};

// A sibling of FeldFormatGeldMitCent, not derived from it. The class itself does not force
// nachkommastellen to zero; the value passed in is what getNachkommastellen reports.
class TAVO_HOST_API FeldFormatGeldOhneCent : public FeldFormatZahl {
 public:
  using FeldFormatZahl::FeldFormatZahl;
  ~FeldFormatGeldOhneCent() override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
};

class TAVO_HOST_API FeldFormatJa : public IFeldFormat {
 public:
  // Only the text for yes is given; a format that also has a text for no is FeldFormatJaNein.
  FeldFormatJa(const std::string& jaWert, char typ);
  ~FeldFormatJa() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  const std::string& getJaWert() const { return jaWert_; }

 private:
  std::string jaWert_;
  char typ_;
};

class TAVO_HOST_API FeldFormatJaNein : public IFeldFormat {
 public:
  // Both texts have the same type, so the order matters: yes first, then no.
  FeldFormatJaNein(const std::string& jaWert, const std::string& neinWert, char typ);
  ~FeldFormatJaNein() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  const std::string& getJaWert() const { return jaWert_; }
  const std::string& getNeinWert() const { return neinWert_; }

 private:
  std::string jaWert_;
  std::string neinWert_;
  char typ_;
};

class TAVO_HOST_API FeldFormatString : public IFeldFormat {
 public:
  // Length and pattern are separate arguments, and the class does not compare them with each
  // other.
  FeldFormatString(int laenge, const std::string& muster, char typ);
  ~FeldFormatString() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  int getLaenge() const { return laenge_; }
  const std::string& getMuster() const { return muster_; }

 private:
  int laenge_;
  std::string muster_;
  char typ_;
};

class TAVO_HOST_API FeldFormatVordefiniert : public IFeldFormat {
 public:
  // Takes the same argument types as FeldFormatString, so choosing the wrong class still compiles;
  // the difference shows in getKlasse and in the getter for the text.
  FeldFormatVordefiniert(int laenge, const std::string& vorgabe, char typ);
  ~FeldFormatVordefiniert() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  int getLaenge() const { return laenge_; }
  const std::string& getVorgabe() const { return vorgabe_; }

 private:
  int laenge_;
  std::string vorgabe_;
  char typ_;
};

class TAVO_HOST_API FeldFormatEnumeration : public IFeldFormat {
 public:
  // The set drops duplicates and sorts by characters, so the order in which the values were listed
  // is lost: "2", "10", "2" becomes "10", "2".
  FeldFormatEnumeration(const std::set<std::string>& werte, char typ);
  ~FeldFormatEnumeration() override;
  char getTyp() const override;
  const char* getKlasse() const override;
  IFeldFormat* clone() const override;
  const std::set<std::string>& getWerte() const { return werte_; }

 private:
  std::set<std::string> werte_;
  char typ_;
};

}  // namespace tavobasis
}  // namespace tavo

#endif  // TAVO_FELD_FORMAT_H_
