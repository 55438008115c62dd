#include "kennzahl/kennzahl_repository.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "kennzahl/kennzahl_regeln_data.h"

namespace plausa {

KennzahlRepository::KennzahlRepository()
    : definitionen(kennzahlDefinitionen),
      definitionenAnzahl(std::size(kennzahlDefinitionen)),
      paare(kennzahlPaare),
      paareAnzahl(static_cast<std::size_t>(
          std::max(std::min<int>(kennzahlPaarAnzahl, std::size(kennzahlPaare)), 0))) {}

KennzahlRepository::~KennzahlRepository() = default;

const KennzahlDefinition* KennzahlRepository::finde(int kennzahl) const {
  const KennzahlDefinition* ende = definitionen + definitionenAnzahl;
  const KennzahlDefinition* it = std::lower_bound(
      definitionen, ende, kennzahl,
      [](const KennzahlDefinition& d, int n) { return static_cast<int>(d.kennzahl) < n; });
  return it != ende && static_cast<int>(it->kennzahl) == kennzahl ? it : nullptr;
}

int KennzahlRepository::getKennzahlMetaData(int kennzahl, KennzahlMetaData& out) const {
  const KennzahlDefinition* gefunden = finde(kennzahl);
  if (gefunden == nullptr) return -1;
  const KennzahlDefinition& d = *gefunden;
  out.setKennzahl(d.kennzahl);
  out.setSonderregel(d.sonderregel);
  out.setGueltigAb(d.gueltigAb);
  out.setGueltigBis(d.gueltigBis);
  out.setMaxStellen(d.maxStellen);
  out.setMinStellen(d.minStellen);
  out.setMerkmal1(static_cast<char>(d.merkmal1));
  out.setMerkmal2(static_cast<char>(d.merkmal2));
  out.setPflicht(d.pflicht != 0);
  out.setNachkommastellen(d.nachkommastellen);
  out.maxWert.assign(d.maxWert, strnlen(d.maxWert, sizeof d.maxWert));
  out.setInaktiv(d.status[0] != '\0');
  return 0;
}

std::bitset<100> KennzahlRepository::getPflichtKennzahlenFuerJahr(int jahr) const {
  std::bitset<100> pflicht;
  // One pass over the ascending records visits the numbers 0 to 99 in order.
  for (std::size_t i = 0; i < definitionenAnzahl; ++i) {
    const KennzahlDefinition& d = definitionen[i];
    if (d.kennzahl >= 100) break;
    if (d.pflicht != 0 && d.gueltigAb <= jahr && jahr <= d.gueltigBis) pflicht.set(d.kennzahl);
  }
  return pflicht;
}

std::vector<PAAR> KennzahlRepository::getPaare() const {
  return std::vector<PAAR>(paare, paare + paareAnzahl);
}

}  // namespace plausa
