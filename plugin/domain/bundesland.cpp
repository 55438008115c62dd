/*
 * Turns state numbers and Landesnummern into states by scanning the constant table from the top; a
 * Landesnummer goes first to its record's nummer and from there through the constructor, so 91 and
 * 92 both give state 2.
 */
#include "domain/bundesland.h"

#include "domain/bundesland_data.h"

namespace tavo {
namespace pluginbasis {
namespace common {

namespace {

const BundeslandEintrag* findeNachLandesnummer(int landesnummer) {
  for (std::size_t i = 0; i < kBundeslandTabelleGroesse; ++i) {
    if (kBundeslandTabelle[i].landesnummer == landesnummer) return &kBundeslandTabelle[i];
  }
  return nullptr;
}

}  // namespace

// The texts start as "" and stay so when no record matches, so the getters never build a string
// from null.
Bundesland::Bundesland(int nummer) : nummer(nummer), name(""), kuerzel("") {
  for (std::size_t i = 0; i < kBundeslandTabelleGroesse; ++i) {
    if (kBundeslandTabelle[i].nummer == nummer) {
      name = kBundeslandTabelle[i].name;
      kuerzel = kBundeslandTabelle[i].kuerzel;
      return;
    }
  }
}

Bundesland::Bundesland(const Bundesland& other) = default;
Bundesland& Bundesland::operator=(const Bundesland& other) = default;
Bundesland::~Bundesland() = default;

Bundesland Bundesland::fuerLandesnummer(int landesnummer) {
  const BundeslandEintrag* eintrag = findeNachLandesnummer(landesnummer);
  // 0 is itself a record, so an unknown 99 still gets filled texts.
  return Bundesland(eintrag != nullptr ? eintrag->nummer : 0);
}

bool Bundesland::istGueltigesKuerzel(std::string const& kuerzel) {
  for (std::size_t i = 0; i < kBundeslandTabelleGroesse; ++i) {
    if (kuerzel == kBundeslandTabelle[i].kuerzel) return true;
  }
  return false;
}

std::string Bundesland::kuerzelFuerLandesnummer(int landesnummer) {
  const BundeslandEintrag* eintrag = findeNachLandesnummer(landesnummer);
  // No fallback to record 0 here: 99 gives "", not "BF".
  return eintrag != nullptr ? eintrag->kuerzel : std::string();
}

}  // namespace common
}  // namespace pluginbasis
}  // namespace tavo
