/*
 * Answers questions about fields and forms straight from constant rows. A query picks the year's
 * block with jahrDaten and then cuts the matching run out of the name-ordered index with
 * zeilenVon; the search by form walks the whole year instead, because that index is not ordered by
 * form. Rows are read in place and queries store nothing in the table, so they need no particular
 * order of calls.
 */
#include "feldinfo/feld_tabelle.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "feldinfo/feld_tabelle_data.h"
#include "gemeinsam/text.h"

namespace plausa {

namespace {

const char kKlasse[] = "FeldTabelle()";
const char kSortIdName[] = "findVordruckSortIdByFeldkennung";

// The rows of the period's year, or null.
const FeldJahrDataContainer* jahrDaten(const Veranlagungszeitraum& vz) {
  for (std::size_t j = 0; j < kFeldJahreAnzahl; ++j) {
    if (kFeldJahre[j].jahr == vz.getJahr()) return &kFeldJahre[j];
  }
  return nullptr;
}

// The length is bounded by the array, so a name that filled the field without a terminator would
// not be read past its end.
std::string_view kennungVon(const FeldDataContainer* zeile) {
  return std::string_view(zeile->feldkennung,
                          strnlen(zeile->feldkennung, sizeof(zeile->feldkennung)));
}

// The rows of `feldkennung` in the year, found by halving its name order.
FeldZeilen zeilenVon(const FeldJahrDataContainer& jahr, std::string_view feldkennung) {
  const auto* anfang = jahr.nachName;
  const auto* ende = jahr.nachName + jahr.anzahl;
  // First row whose name is not below the wanted one. For an unknown name this is the place where
  // it would stand, so the loop below does not advance and the range is empty.
  const auto unten = std::lower_bound(
      anfang, ende, feldkennung,
      [](const FeldDataContainer* z, std::string_view n) { return kennungVon(z) < n; });
  // One past the last row of the name. Walking is enough, as a name has one row per form that
  // holds it.
  auto oben = unten;
  while (oben != ende && kennungVon(*oben) == feldkennung) ++oben;
  return FeldZeilen{unten, oben};
}

}  // namespace

FeldTabelle::FeldTabelle() {
  logger = tavo::tools::Logger::getInstance("tavodata.tavo.master.data.impl.FeldTabelle");
  schreibeKonstruktorEinstieg(kKlasse);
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
  if (const FeldJahrDataContainer* jahr = jahrDaten(vz)) {
    for (const std::string& feldkennung : feldkennungen) {
      for (const FeldDataContainer* zeile : zeilenVon(*jahr, feldkennung)) {
        ergebnis.emplace_back(zeile->feldkennung, zeile->sortId);
      }
    }
  }
  schreibeAusstieg(kSortIdName);
  return ergebnis;
}

FeldZeilen FeldTabelle::findZeilenByFeldkennung(const Veranlagungszeitraum& vz,
                                                const std::string& feldkennung) const {
  schreibeEinstieg(kSortIdName);
  // Starts with two null pointers, which already count as empty, so an unknown year needs no
  // branch of its own.
  FeldZeilen zeilen;
  if (const FeldJahrDataContainer* jahr = jahrDaten(vz)) zeilen = zeilenVon(*jahr, feldkennung);
  schreibeAusstieg(kSortIdName);
  return zeilen;
}

std::vector<std::string> FeldTabelle::findFelderByJahrAndVordruckIndex(
    const Veranlagungszeitraum& vz, const tavo::common::Formular& formular) const {
  static const char kName[] = "findFelderByJahrAndVordruckIndex";
  schreibeEinstieg(kName);
  std::vector<std::string> ergebnis;
  if (const FeldJahrDataContainer* jahr = jahrDaten(vz)) {
    for (std::size_t i = 0; i < jahr->anzahl; ++i) {
      const FeldDataContainer* zeile = jahr->nachName[i];
      // Walking the name order rather than `felder` is what makes the answer ascending.
      if (zeile->sortId == formular.getSortId()) ergebnis.emplace_back(kennungVon(zeile));
    }
  }
  schreibeAusstieg(kName);
  return ergebnis;
}

std::map<FeldJahrKey, Feld> FeldTabelle::findFelderByJahrAndFeldkennungen(
    const Veranlagungszeitraum& vz,
    const std::list<std::pair<std::string, unsigned long>>& gesucht) const {
  std::map<FeldJahrKey, Feld> ergebnis;
  const FeldJahrDataContainer* jahr = jahrDaten(vz);
  if (jahr == nullptr) return ergebnis;
  const std::string jahrText = util::toString(vz.getJahr());
  for (const auto& paar : gesucht) {
    for (const FeldDataContainer* zeile : zeilenVon(*jahr, paar.first)) {
      // A name can stand on both forms: the pair (name, 58001) must skip the row of the same name
      // with sort id 57001.
      if (zeile->sortId != paar.second) continue;
      Feld eintrag(jahrText, zeile->feldkennung);
      eintrag.setSortId(zeile->sortId);
      // Assigning through the key means that a pair requested twice still yields one entry.
      ergebnis[eintrag.getFeldJahrKey()] = eintrag;
    }
  }
  return ergebnis;
}

}  // namespace plausa
