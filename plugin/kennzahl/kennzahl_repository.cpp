/*
 * Answers questions about the table of Kennzahl records: the meta data of one number, the
 * mandatory numbers of a tax year, the upper bound of a record and the pairs. The constructor
 * points at the compiled-in arrays without copying them, and lookups rely on ascending numbers.
 * Bounds and mandatory sets are computed once and served from there as long as the compiled-in
 * table is in use; otherwise the same helpers work them out from the records.
 */
#include "kennzahl/kennzahl_repository.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "gemeinsam/text.h"
#include "kennzahl/kennzahl_regeln_data.h"

namespace plausa {

namespace {

std::int64_t obergrenzeVon(const KennzahlDefinition& d) {
  // Limited to the size of the field, so a text that fills it without a terminator is not read
  // past its end. An empty text gives the bound 0.
  const std::size_t laenge = strnlen(d.maxWert, sizeof d.maxWert);
  return laenge == 0 ? 0 : util::toInt64(std::string(d.maxWert, laenge));
}

// The tax years whose mandatory Kennzahlen are worked out once per process.
constexpr int kErstesJahr = 1900;
constexpr int kJahre = 200;

std::bitset<100> pflichtVon(const KennzahlDefinition* definitionen, std::size_t anzahl, int jahr) {
  std::bitset<100> pflicht;
  // One pass over the ascending records visits the numbers 0 to 99 in order.
  for (std::size_t i = 0; i < anzahl; ++i) {
    const KennzahlDefinition& d = definitionen[i];
    // Keeps the index below within the bitset; as the records ascend, none of the later ones can
    // be below 100.
    if (d.kennzahl >= 100) break;
    if (d.pflicht != 0 && d.gueltigAb <= jahr && jahr <= d.gueltigBis) pflicht.set(d.kennzahl);
  }
  return pflicht;
}

// What the compiled-in records give, computed once: every check and every
// plan reads them again.
struct Vorberechnet {
  Vorberechnet() {
    for (std::size_t i = 0; i < std::size(kennzahlDefinitionen); ++i) {
      obergrenzen[i] = obergrenzeVon(kennzahlDefinitionen[i]);
    }
    for (int j = 0; j < kJahre; ++j) {
      pflicht[j] =
          pflichtVon(kennzahlDefinitionen, std::size(kennzahlDefinitionen), kErstesJahr + j);
    }
  }
  std::int64_t obergrenzen[std::size(kennzahlDefinitionen)];
  std::bitset<100> pflicht[kJahre];
};

// Built on the first call, which C++ makes safe even when several threads arrive at once.
const Vorberechnet& vorberechnet() {
  static const Vorberechnet v;
  return v;
}

}  // namespace

// The pair count is held between 0 and the array size, since a negative value would turn into a
// huge size_t.
KennzahlRepository::KennzahlRepository()
    : definitionen(kennzahlDefinitionen),
      definitionenAnzahl(std::size(kennzahlDefinitionen)),
      paare(kennzahlPaare),
      paareAnzahl(static_cast<std::size_t>(
          std::max(std::min<int>(kennzahlPaarAnzahl, std::size(kennzahlPaare)), 0))) {}

KennzahlRepository::~KennzahlRepository() = default;

const KennzahlDefinition* KennzahlRepository::finde(int kennzahl) const {
  // The records are numbered 0, 1, 2, ...: most numbers sit at their own place.
  if (kennzahl >= 0 && static_cast<std::size_t>(kennzahl) < definitionenAnzahl &&
      static_cast<int>(definitionen[kennzahl].kennzahl) == kennzahl) {
    return &definitionen[kennzahl];
  }
  const KennzahlDefinition* ende = definitionen + definitionenAnzahl;
  // Finds the first record not below the number; the test afterwards turns a gap or the end into
  // nullptr, as for 100.
  const KennzahlDefinition* it = std::lower_bound(
      definitionen, ende, kennzahl,
      [](const KennzahlDefinition& d, int n) { return static_cast<int>(d.kennzahl) < n; });
  return it != ende && static_cast<int>(it->kennzahl) == kennzahl ? it : nullptr;
}

// Returns -1 for an unknown number and leaves out untouched; an inactive record still returns 0.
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

bool KennzahlRepository::hatEingebauteRegeln() const {
  return definitionen == kennzahlDefinitionen &&
         definitionenAnzahl == std::size(kennzahlDefinitionen);
}

std::bitset<100> KennzahlRepository::getPflichtKennzahlenFuerJahr(int jahr) const {
  if (hatEingebauteRegeln() && jahr >= kErstesJahr && jahr < kErstesJahr + kJahre) {
    return vorberechnet().pflicht[jahr - kErstesJahr];
  }
  return pflichtVon(definitionen, definitionenAnzahl, jahr);
}

std::int64_t KennzahlRepository::getObergrenze(const KennzahlDefinition& definition) const {
  // std::less orders unrelated pointers too, where a plain < is unspecified. A record outside the
  // table, such as a copy, has no valid index and is computed directly.
  const std::less<const KennzahlDefinition*> vor;
  if (hatEingebauteRegeln() && !vor(&definition, definitionen) &&
      vor(&definition, definitionen + definitionenAnzahl)) {
    return vorberechnet().obergrenzen[&definition - definitionen];
  }
  return obergrenzeVon(definition);
}

std::vector<PAAR> KennzahlRepository::getPaare() const {
  return std::vector<PAAR>(paare, paare + paareAnzahl);
}

}  // namespace plausa
