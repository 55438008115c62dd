#include "feldinfo/feld_tabelle.h"

#include <mutex>

#include "feldinfo/feld_tabelle_data.h"
#include "util/text.h"

namespace plausa {

namespace {

const char kKlasse[] = "FeldTabelle()";
const char kSortIdName[] = "findVordruckSortIdByFeldkennung";

// Year -> Feldkennung -> the rows of that field, in the order they were added.
using FelderIndex = std::map<int, std::map<std::string, std::list<const FeldDataContainer*>>>;

// The index belongs to no table object. It is filled once: a second table
// must not add the rows again, or every field would appear twice.
FelderIndex& felderIndex() {
  static FelderIndex index;
  return index;
}

void fuelleIndex() {
  static std::once_flag gefuellt;
  std::call_once(gefuellt, [] {
    FelderIndex& index = felderIndex();
    for (std::size_t j = 0; j < kFeldJahreAnzahl; ++j) {
      const FeldJahrDataContainer& jahr = kFeldJahre[j];
      auto& felder = index[jahr.jahr];
      for (std::size_t i = 0; i < jahr.anzahl; ++i) {
        const FeldDataContainer* zeile = jahr.felder[i];
        felder[zeile->feldkennung].push_back(zeile);
      }
    }
  });
}

// The fields of the period's year, or null; never adds the year.
const std::map<std::string, std::list<const FeldDataContainer*>>* felderDesJahres(
    const Veranlagungszeitraum& vz) {
  const FelderIndex& index = felderIndex();
  const auto jahr = index.find(vz.getJahr());
  return jahr == index.end() ? nullptr : &jahr->second;
}

}  // namespace

FeldTabelle::FeldTabelle() {
  logger = tavo::tools::Logger::getInstance("tavodata.tavo.master.data.impl.FeldTabelle");
  schreibeKonstruktorEinstieg(kKlasse);
  fuelleIndex();
  schreibeKonstruktorAusstieg(kKlasse);
}

FeldTabelle::~FeldTabelle() {
  schreibeDestruktorEinstieg(kKlasse);
  schreibeDestruktorAusstieg(kKlasse);
}

std::list<std::pair<std::string, unsigned long>> FeldTabelle::findVordruckSortIdByFeldkennung(
    const Veranlagungszeitraum& vz, const std::set<std::string>& feldkennungen) const {
  schreibeEinstieg(kSortIdName);
  std::list<std::pair<std::string, unsigned long>> ergebnis;
  if (const auto* felder = felderDesJahres(vz)) {
    for (const std::string& feldkennung : feldkennungen) {
      const auto feld = felder->find(feldkennung);
      if (feld == felder->end()) continue;
      for (const FeldDataContainer* zeile : feld->second) {
        ergebnis.emplace_back(zeile->feldkennung, zeile->sortId);
      }
    }
  }
  schreibeAusstieg(kSortIdName);
  return ergebnis;
}

const std::list<const FeldDataContainer*>* FeldTabelle::findZeilenByFeldkennung(
    const Veranlagungszeitraum& vz, const std::string& feldkennung) const {
  schreibeEinstieg(kSortIdName);
  const std::list<const FeldDataContainer*>* zeilen = nullptr;
  if (const auto* felder = felderDesJahres(vz)) {
    const auto feld = felder->find(feldkennung);
    if (feld != felder->end()) zeilen = &feld->second;
  }
  schreibeAusstieg(kSortIdName);
  return zeilen;
}

std::vector<std::string> FeldTabelle::findFelderByJahrAndVordruckIndex(
    const Veranlagungszeitraum& vz, const tavo::common::Formular& formular) const {
  static const char kName[] = "findFelderByJahrAndVordruckIndex";
  schreibeEinstieg(kName);
  std::vector<std::string> ergebnis;
  if (const auto* felder = felderDesJahres(vz)) {
    for (const auto& feld : *felder) {
      for (const FeldDataContainer* zeile : feld.second) {
        if (zeile->sortId == formular.getSortId()) ergebnis.push_back(feld.first);
      }
    }
  }
  schreibeAusstieg(kName);
  return ergebnis;
}

std::map<FeldJahrKey, Feld> FeldTabelle::findFelderByJahrAndFeldkennungen(
    const Veranlagungszeitraum& vz,
    const std::list<std::pair<std::string, unsigned long>>& gesucht) const {
  std::map<FeldJahrKey, Feld> ergebnis;
  const auto* felder = felderDesJahres(vz);
  if (felder == nullptr) return ergebnis;
  const std::string jahrText = util::toString(vz.getJahr());
  for (const auto& paar : gesucht) {
    const auto feld = felder->find(paar.first);
    if (feld == felder->end()) continue;
    for (const FeldDataContainer* zeile : feld->second) {
      if (zeile->sortId != paar.second) continue;
      Feld eintrag(jahrText, zeile->feldkennung);
      eintrag.setSortId(zeile->sortId);
      ergebnis[eintrag.getFeldJahrKey()] = eintrag;
    }
  }
  return ergebnis;
}

}  // namespace plausa
