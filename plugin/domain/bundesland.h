#ifndef PLAUSA_DOMAIN_BUNDESLAND_H_
#define PLAUSA_DOMAIN_BUNDESLAND_H_

#include <string>

namespace tavo {
namespace pluginbasis {
namespace common {

// A German federal state, or the federal tax office (number 0), as found from
// the two leading digits of a tax-office number (the Landesnummer). A copyable
// value; the table behind it is constant, so any thread may use the static
// look-ups.
class Bundesland {
 public:
  // The state with this number. A number the table does not know keeps the
  // number with empty name and abbreviation.
  explicit Bundesland(int nummer);
  Bundesland(const Bundesland& other);
  Bundesland& operator=(const Bundesland& other);
  virtual ~Bundesland();

  // The state of a Landesnummer; the federal office for an unknown one.
  static Bundesland fuerLandesnummer(int landesnummer);
  // Whether some state has exactly this abbreviation (case counts).
  static bool istGueltigesKuerzel(std::string const& kuerzel);
  // The abbreviation of a Landesnummer, or the empty text for an unknown one.
  static std::string kuerzelFuerLandesnummer(int landesnummer);

  int getNummer() const { return nummer; }
  std::string getName() const { return name; }
  std::string getKuerzel() const { return kuerzel; }

  // Both compare the number only.
  bool operator==(const Bundesland& other) const { return nummer == other.nummer; }
  bool operator==(int andereNummer) const { return nummer == andereNummer; }
  bool operator!=(const Bundesland& other) const { return !(*this == other); }
  bool operator!=(int andereNummer) const { return !(*this == andereNummer); }

 private:
  // The texts point into the constant state table (or at the empty text), so
  // that making and copying a Bundesland, once per plan, allocates nothing.
  int nummer;
  const char* name;
  const char* kuerzel;
};

}  // namespace common
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_DOMAIN_BUNDESLAND_H_
