#include "kennzahl/kennzahl_repository.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "kennzahl/kennzahl_tabelle_data.h"

namespace plausa {

KennzahlRepository::KennzahlRepository() {
  for (const KennzahlDefinition& definition : kennzahlDefinitionen) {
    definitionen.emplace(definition.kennzahl, definition);
  }
  const int anzahl = std::min<int>(kennzahlPaarAnzahl, std::size(kennzahlPaare));
  paare.assign(kennzahlPaare, kennzahlPaare + std::max(anzahl, 0));
}

KennzahlRepository::~KennzahlRepository() = default;

int KennzahlRepository::getKennzahlMetaData(int kennzahl, KennzahlMetaData& out) const {
  const auto it = definitionen.find(kennzahl);
  if (it == definitionen.end()) return -1;
  const KennzahlDefinition& d = it->second;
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
  out.setMaxWert(std::string(d.maxWert, strnlen(d.maxWert, sizeof d.maxWert)));
  out.setInaktiv(d.status[0] != '\0');
  return 0;
}

std::bitset<100> KennzahlRepository::getPflichtKennzahlenFuerJahr(int jahr) const {
  std::bitset<100> pflicht;
  for (int n = 0; n < 100; ++n) {
    const auto it = definitionen.find(n);
    if (it == definitionen.end()) continue;
    const KennzahlDefinition& d = it->second;
    if (d.pflicht != 0 && d.gueltigAb <= jahr && jahr <= d.gueltigBis && d.kennzahl < 100) {
      pflicht.set(d.kennzahl);
    }
  }
  return pflicht;
}

std::vector<PAAR> KennzahlRepository::getPaare() const { return paare; }

}  // namespace plausa
