/*
 * Loads the constant form rows into two indexes and answers queries from them. The constructor
 * puts a copy of each row into nachJahr, which keeps the row order within a year, and into
 * nachSortId, which finds one form by sort id and year. Queries by Unterfallart scan the forms of
 * one year or of all years, while those by sort id use the second index. After construction both
 * maps are only read.
 */
#include "feldinfo/formular_tabelle.h"

#include <algorithm>
#include <limits>

#include "feldinfo/formular_tabelle_data.h"

namespace plausa {

namespace {

const char kKlasse[] = "FormularTabelle()";

// Compares through Unterfallart's own compare, so that an Unterfallart made from text such as "58"
// matches the stored number 58.
bool gleicheUnterfallart(const FormularSatz& formular, const Unterfallart& unterfallArt) {
  return Unterfallart(formular.getUnterfallArt()).compare(unterfallArt) == 0;
}

bool hatUnterfallart(const std::vector<FormularSatz>& formulare, const Unterfallart& unterfallArt) {
  return std::any_of(formulare.begin(), formulare.end(), [&unterfallArt](const FormularSatz& f) {
    return gleicheUnterfallart(f, unterfallArt);
  });
}

}  // namespace

FormularTabelle::FormularTabelle() {
  logger = tavo::tools::Logger::getInstance("tavodata.tavo.master.data.impl.FormularTabelle");
  schreibeKonstruktorEinstieg(kKlasse);
  for (std::size_t i = 0; i < kFormulareAnzahl; ++i) {
    const FormularDataContainer& zeile = kFormulare[i];
    FormularSatz formular(zeile.jahr, zeile.sortId);
    formular.setUnterfallArt(zeile.unterfallArt);
    formular.setVordruckName(zeile.vordruckName);
    formular.setZusatzwert1(zeile.zusatzwert1);
    formular.setZusatzwert2(zeile.zusatzwert2);
    // Appending keeps the row order that findByJahrAndUnterfallArt promises.
    nachJahr[zeile.jahr].push_back(formular);
    // A later row with the same year and sort id would replace the earlier one here, while
    // nachJahr would keep both; the pair has to be unique in the data.
    nachSortId[formular.getFormularKey()] = formular;
  }
  schreibeKonstruktorAusstieg(kKlasse);
}

FormularTabelle::~FormularTabelle() {
  schreibeDestruktorEinstieg(kKlasse);
  schreibeDestruktorAusstieg(kKlasse);
}

FormularSatz FormularTabelle::findByJahrAndSortId(const Veranlagungszeitraum& vz,
                                                  unsigned long sortId) const {
  static const char kName[] = "findByJahrAndSortId";
  schreibeEinstieg(kName);
  // Stays the default record, with year and sort id 0, unless a form is found; callers recognise a
  // miss by that.
  FormularSatz ergebnis;
  // A sort id beyond 32 bits names no form; it must not wrap onto one.
  if (sortId <= std::numeric_limits<std::uint32_t>::max()) {
    const auto eintrag =
        nachSortId.find(FormularKey(vz.getJahr(), static_cast<std::uint32_t>(sortId)));
    if (eintrag != nachSortId.end()) ergebnis = eintrag->second;
  }
  schreibeAusstieg(kName);
  return ergebnis;
}

std::vector<FormularSatz> FormularTabelle::findByJahrAndUnterfallArt(
    const Veranlagungszeitraum& vz, const Unterfallart& unterfallArt) const {
  static const char kName[] = "findByJahrAndUnterfallArt";
  schreibeEinstieg(kName);
  std::vector<FormularSatz> ergebnis;
  const auto jahr = nachJahr.find(vz.getJahr());
  if (jahr != nachJahr.end()) {
    for (const FormularSatz& formular : jahr->second) {
      if (gleicheUnterfallart(formular, unterfallArt)) ergebnis.push_back(formular);
    }
  }
  schreibeAusstieg(kName);
  return ergebnis;
}

std::list<Veranlagungszeitraum> FormularTabelle::getSupportedVeranlagungszeitraeume(
    const Unterfallart& unterfallArt) const {
  static const char kName[] = "getSupportedVeranlagungszeitraeume()";
  schreibeEinstieg(kName);
  std::list<Veranlagungszeitraum> ergebnis;
  // The map is ordered by year, which gives the ascending periods. A year with two forms of the
  // Unterfallart would appear twice.
  for (const auto& jahr : nachJahr) {
    for (const FormularSatz& formular : jahr.second) {
      if (gleicheUnterfallart(formular, unterfallArt)) {
        ergebnis.emplace_back(formular.getJahr(), "YYYY");
      }
    }
  }
  schreibeAusstieg(kName);
  return ergebnis;
}

// The set folds the repeats over the years: twelve rows with 57 and 58 give two entries. Unlike
// the other queries it writes no trace lines.
std::set<Unterfallart> FormularTabelle::getUnterfallArten() const {
  std::set<Unterfallart> ergebnis;
  for (const auto& eintrag : nachSortId)
    ergebnis.insert(Unterfallart(eintrag.second.getUnterfallArt()));
  return ergebnis;
}

bool FormularTabelle::checkByJahrAndUnterfallArt(const Veranlagungszeitraum& vz,
                                                 const Unterfallart& unterfallArt) const {
  static const char kName[] = "checkByJahrAndUnterfallArt";
  schreibeEinstieg(kName);
  const auto jahr = nachJahr.find(vz.getJahr());
  // The test for a known year must come first, since the end iterator may not be dereferenced.
  const bool gefunden = jahr != nachJahr.end() && hatUnterfallart(jahr->second, unterfallArt);
  schreibeAusstieg(kName);
  return gefunden;
}

bool FormularTabelle::checkByUnterfallArt(const Unterfallart& unterfallArt) const {
  static const char kName[] = "checkByUnterfallArt()";
  schreibeEinstieg(kName);
  // Stops at the first year that has such a form.
  const bool gefunden = std::any_of(
      nachJahr.begin(), nachJahr.end(),
      [&unterfallArt](const auto& jahr) { return hatUnterfallart(jahr.second, unterfallArt); });
  schreibeAusstieg(kName);
  return gefunden;
}

std::string FormularTabelle::findVordruckNameByJahrAndSortId(const Veranlagungszeitraum& vz,
                                                             unsigned long sortId) const {
  static const char kName[] = "findVordruckNameByJahrAndSortId";
  schreibeEinstieg(kName);
  // The inner query writes its own trace lines, which therefore stand between the entry and exit
  // lines of this one. A miss gives the default record and so an empty name.
  const std::string name = findByJahrAndSortId(vz, sortId).getVordruckName();
  schreibeAusstieg(kName);
  return name;
}

}  // namespace plausa
