#ifndef PLAUSA_GEMEINSAM_VERANLAGUNGSZEITRAUM_H_
#define PLAUSA_GEMEINSAM_VERANLAGUNGSZEITRAUM_H_

#include <string>

#include "gemeinsam/werte_api.h"

class Veranlagungszeitraum;

namespace tavo {
namespace tavoplugin {
namespace iface {

// A period as host and plug-in hand it to each other. Part of what a host
// offers; the host library defines its destructor.
class PLAUSA_HOST_SCHNITTSTELLE IVeranlagungszeitraum {
 public:
  virtual ~IVeranlagungszeitraum();
  virtual Veranlagungszeitraum& getVeranlagungszeitraum() = 0;
  virtual const Veranlagungszeitraum& getVeranlagungszeitraum() const = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

// An assessment period: a tax year, optionally narrowed to a month, a quarter
// or a day, built from a period string and a format whose letters say which
// character is a year (Y), month or period-code (M, Z) or day (T) digit, or a
// separator ('-', '/', '\'). A failed parse is recorded in isUngueltig; the
// constructors never throw for bad input. Compared by year, quarter, month and
// day. A copyable value; its code is compiled into both host and plug-in.
class PLAUSA_WERTE_API Veranlagungszeitraum
    : public tavo::tavoplugin::iface::IVeranlagungszeitraum {
 public:
  // Kinds of period set by the parse.
  enum Art {
    kJahr = 0,     // whole year (month 0 or 19, no day)
    kTag = 1,      // a day
    kMonat = 2,    // a month or any other period code
    kQuartal = 3,  // quarter codes 41 to 44
    kSechs = 6,    // codes 51 to 54
  };

  // An empty period: every member at its initial value, empty period string.
  Veranlagungszeitraum();
  // The year written in decimal, padded with zeros to the format's length.
  Veranlagungszeitraum(int jahr, const char* format);
  // A period string such as "201103" read with a format such as "YYYYZZ".
  Veranlagungszeitraum(const std::string& periode, const char* format);
  Veranlagungszeitraum(const Veranlagungszeitraum& other);
  Veranlagungszeitraum& operator=(const Veranlagungszeitraum& other);
  ~Veranlagungszeitraum() override;

  Veranlagungszeitraum& getVeranlagungszeitraum() override;
  const Veranlagungszeitraum& getVeranlagungszeitraum() const override;

  // -1 when this period comes before `other`, 1 when after, 0 when equal.
  int compare(const Veranlagungszeitraum& other) const;

  int getArt() const { return art; }
  int getJahr() const { return jahr; }
  int getMonat() const { return monat; }
  int getTag() const { return tag; }
  int getQuartal() const { return quartal; }
  const std::string& getWert() const { return wert; }
  bool isUngueltig() const { return ungueltig; }

 private:
  // Throws plausa::UngueltigesFormat.
  void parse(const std::string& periode, const char* format);
  void parseOderUngueltig(const std::string& periode, const char* format);

  int art;
  int jahr;
  int monat;
  int tag;
  int quartal;
  std::string wert;
  bool ungueltig;
};

#endif  // PLAUSA_GEMEINSAM_VERANLAGUNGSZEITRAUM_H_
