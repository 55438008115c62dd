/*
 * Builds, identifies and copies the descriptions of field formats: dates, date ranges, numbers,
 * money, yes and yes/no values, strings, predefined values and enumerations. The constructors keep
 * their arguments as given; no value is parsed, formatted or checked against a format here. Code
 * that holds an IFeldFormat can ask for its class name with getKlasse and duplicate it with clone
 * without knowing the concrete type.
 */
#include "tavo/feld_format.h"

namespace tavo {
namespace tavobasis {

FeldFormatDatum::FeldFormatDatum(const std::string& datumsformat, char typ)
    : datumsformat_(datumsformat), typ_(typ) {}
FeldFormatDatum::~FeldFormatDatum() = default;
// The code comes from the constructor, not from the class, so two objects of one class can return
// different codes; getKlasse is what is fixed per class.
char FeldFormatDatum::getTyp() const { return typ_; }
// A string literal: the pointer outlives the object and must not be freed. Compare its text, not
// its address.
const char* FeldFormatDatum::getKlasse() const { return "FeldFormatDatum"; }
// The copy constructor carries the state over, so a new member is cloned without a change here.
// The caller owns the object returned by new.
IFeldFormat* FeldFormatDatum::clone() const { return new FeldFormatDatum(*this); }

FeldFormatDatumBereich::FeldFormatDatumBereich(const std::string& datumsformat, char typ)
    : datumsformat_(datumsformat), typ_(typ) {}
FeldFormatDatumBereich::~FeldFormatDatumBereich() = default;
char FeldFormatDatumBereich::getTyp() const { return typ_; }
const char* FeldFormatDatumBereich::getKlasse() const { return "FeldFormatDatumBereich"; }
IFeldFormat* FeldFormatDatumBereich::clone() const { return new FeldFormatDatumBereich(*this); }

// Three ints and then three chars stand in a row, so swapped arguments still compile. No range is
// checked: a negative laenge is stored as it is.
FeldFormatZahl::FeldFormatZahl(int laenge, const std::string& vorzeichenregel, int nachkommastellen,
                               int zusatzzahl1, int zusatzzahl2, char kennzeichen1,
                               char kennzeichen2, char typ)
    : laenge_(laenge),
      vorzeichenregel_(vorzeichenregel),
      nachkommastellen_(nachkommastellen),
      zusatzzahl1_(zusatzzahl1),
      zusatzzahl2_(zusatzzahl2),
      kennzeichen1_(kennzeichen1),
      kennzeichen2_(kennzeichen2),
      typ_(typ) {}
FeldFormatZahl::~FeldFormatZahl() = default;
char FeldFormatZahl::getTyp() const { return typ_; }
const char* FeldFormatZahl::getKlasse() const { return "FeldFormatZahl"; }
IFeldFormat* FeldFormatZahl::clone() const { return new FeldFormatZahl(*this); }

FeldFormatGeldMitCent::~FeldFormatGeldMitCent() = default;
const char* FeldFormatGeldMitCent::getKlasse() const { return "FeldFormatGeldMitCent"; }
// Names its own class in the new expression; with another class there, the clone would lose this
// type and its getKlasse.
IFeldFormat* FeldFormatGeldMitCent::clone() const { return new FeldFormatGeldMitCent(*this); }

FeldFormatGeldOhneCent::~FeldFormatGeldOhneCent() = default;
const char* FeldFormatGeldOhneCent::getKlasse() const { return "FeldFormatGeldOhneCent"; }
IFeldFormat* FeldFormatGeldOhneCent::clone() const { return new FeldFormatGeldOhneCent(*this); }

FeldFormatJa::FeldFormatJa(const std::string& jaWert, char typ) : jaWert_(jaWert), typ_(typ) {}
FeldFormatJa::~FeldFormatJa() = default;
char FeldFormatJa::getTyp() const { return typ_; }
const char* FeldFormatJa::getKlasse() const { return "FeldFormatJa"; }
IFeldFormat* FeldFormatJa::clone() const { return new FeldFormatJa(*this); }

// Equal texts for jaWert and neinWert are accepted without an error.
FeldFormatJaNein::FeldFormatJaNein(const std::string& jaWert, const std::string& neinWert, char typ)
    : jaWert_(jaWert), neinWert_(neinWert), typ_(typ) {}
FeldFormatJaNein::~FeldFormatJaNein() = default;
char FeldFormatJaNein::getTyp() const { return typ_; }
const char* FeldFormatJaNein::getKlasse() const { return "FeldFormatJaNein"; }
IFeldFormat* FeldFormatJaNein::clone() const { return new FeldFormatJaNein(*this); }

FeldFormatString::FeldFormatString(int laenge, const std::string& muster, char typ)
    : laenge_(laenge), muster_(muster), typ_(typ) {}
FeldFormatString::~FeldFormatString() = default;
char FeldFormatString::getTyp() const { return typ_; }
const char* FeldFormatString::getKlasse() const { return "FeldFormatString"; }
IFeldFormat* FeldFormatString::clone() const { return new FeldFormatString(*this); }

FeldFormatVordefiniert::FeldFormatVordefiniert(int laenge, const std::string& vorgabe, char typ)
    : laenge_(laenge), vorgabe_(vorgabe), typ_(typ) {}
FeldFormatVordefiniert::~FeldFormatVordefiniert() = default;
char FeldFormatVordefiniert::getTyp() const { return typ_; }
const char* FeldFormatVordefiniert::getKlasse() const { return "FeldFormatVordefiniert"; }
IFeldFormat* FeldFormatVordefiniert::clone() const { return new FeldFormatVordefiniert(*this); }

// The set has already dropped duplicates and sorted by characters, not by number: "2", "10", "2"
// arrives as "10", "2". An empty set is accepted.
FeldFormatEnumeration::FeldFormatEnumeration(const std::set<std::string>& werte, char typ)
    : werte_(werte), typ_(typ) {}
FeldFormatEnumeration::~FeldFormatEnumeration() = default;
char FeldFormatEnumeration::getTyp() const { return typ_; }
const char* FeldFormatEnumeration::getKlasse() const { return "FeldFormatEnumeration"; }
IFeldFormat* FeldFormatEnumeration::clone() const { return new FeldFormatEnumeration(*this); }

}  // namespace tavobasis
}  // namespace tavo
