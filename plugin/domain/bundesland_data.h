#ifndef PLAUSA_DOMAIN_BUNDESLAND_DATA_H_
#define PLAUSA_DOMAIN_BUNDESLAND_DATA_H_

#include <cstddef>

namespace tavo {
namespace pluginbasis {
namespace common {

// One record per Landesnummer, the two leading digits of a tax-office number.
// A state with several Landesnummern has several records with the same
// nummer, name and kuerzel. nummer is 1 to 16 for the states in alphabetical
// order and 0 for the federal office. The texts are plain C strings so that
// the table is constant-initialised and readable during static
// initialisation of other units.
struct BundeslandEintrag {
  int nummer;
  int landesnummer;
  const char* name;
  const char* kuerzel;
};

// The 23 records, searched from the top: the first match wins.
extern const BundeslandEintrag kBundeslandTabelle[];
extern const std::size_t kBundeslandTabelleGroesse;

}  // namespace common
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_DOMAIN_BUNDESLAND_DATA_H_
