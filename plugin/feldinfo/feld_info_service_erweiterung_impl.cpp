#include "feldinfo/feld_info_service_erweiterung_impl.h"

#include <cstdlib>
#include <set>
#include <vector>

#include "tavo/label.h"

namespace plausa {
namespace feldinfo {

namespace {

// A position number of a field key, 0 read as 1.
unsigned long nummer(int wert) {
  const unsigned long n = static_cast<unsigned int>(wert);
  return n == 0 ? 1 : n;
}

tavo::common::Formular hostFormular(const Formular& f, int zusatzwert1, int zusatzwert2) {
  return tavo::common::Formular(Veranlagungszeitraum(f.getJahr(), "YYYY"),
                                Unterfallart(f.getUnterfallArt()), f.getVordruckName(),
                                f.getSortId(), zusatzwert1, zusatzwert2);
}

}  // namespace

FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl() = default;

FeldInfoServiceErweiterungImpl::~FeldInfoServiceErweiterungImpl() = default;

void fuelleMetaInformation(tavo::data::KennzahlMetaInformation& info, const Kennzahl& k) {
  info.setFeldName(k.getFeldName());
  info.setVeranlagungszeitraum(k.getVeranlagungszeitraum());
  info.setSonderDruck(k.getSonderDruck());
  info.setSachbereich(k.getSachbereich());
  info.setUntersachbereich(k.getUntersachbereich());
  info.setKennzahl(k.getKennzahl());
  info.setZeilenindex(k.getZeilenindex());
  info.setHatFuehrende0(k.getHatFuehrende0());
  info.setLfdNrVordruck(k.getLfdNrVordruck());
  info.setMaxLaenge(std::atoi(k.getMaxLaenge().c_str()));
  info.setMaxMZI(std::atoi(k.getMaxMZI().c_str()));
  const std::string eingefKZ = k.getEingefKZ();
  switch (eingefKZ.empty() ? '\0' : eingefKZ[0]) {
    case ' ':
      info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefLeer);
      break;
    case 'P':
      info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefP);
      break;
    case 'J':
      info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefJ);
      break;
    case 'E':
      info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefE);
      break;
    case 'S':
      info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefS);
      break;
    default:
      break;  // no code for it: the host keeps what it had
  }
  // The host copies the format; ours dies with the last Kennzahl.
  const Kennzahl::FormatPtr format = k.getFormat();
  if (format) info.setFormat(*format);
}

bool FeldInfoServiceErweiterungImpl::getKennzahlMetaInformation(
    const Unterfallart&, const Veranlagungszeitraum& vz, const FeldSchluessel& schluessel,
    tavo::data::KennzahlMetaInformation& info) const {
  const unsigned long lfdNr = nummer(schluessel.nr2);
  const std::vector<Kennzahl> kennzahlen =
      kennzahlTabelle.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, schluessel.name);
  if (kennzahlen.empty()) return false;
  fuelleMetaInformation(info, kennzahlen.front());
  const unsigned long zeile = nummer(schluessel.nr1);
  for (const Kennzahl& k : kennzahlen) {
    if (static_cast<unsigned long>(static_cast<unsigned int>(k.getZeilenindex())) == zeile) {
      fuelleMetaInformation(info, k);
      break;
    }
  }
  if (info.getKennzahl().size() == 1) info.setKennzahl("0" + info.getKennzahl());
  return true;
}

bool FeldInfoServiceErweiterungImpl::hatVordruck(const Unterfallart& ufa,
                                                 const Veranlagungszeitraum& vz,
                                                 const std::string& feldkennung) const {
  tavo::common::Formular vordruck;
  return findeVordruck(ufa, vz, feldkennung, vordruck);
}

std::list<tavo::common::Formular> FeldInfoServiceErweiterungImpl::getVordrucke(
    const Unterfallart& ufa, const Veranlagungszeitraum& vz) const {
  std::list<tavo::common::Formular> vordrucke;
  for (const Formular& f : formularTabelle.findByJahrAndUnterfallArt(vz, ufa)) {
    vordrucke.push_back(hostFormular(f, 1, 0));
  }
  if (!vordrucke.empty()) vordrucke.sort();
  return vordrucke;
}

bool FeldInfoServiceErweiterungImpl::findeVordruck(const Unterfallart& ufa,
                                                   const Veranlagungszeitraum& vz,
                                                   const std::string& feldkennung,
                                                   tavo::common::Formular& vordruck) const {
  const auto paare = feldTabelle.findVordruckSortIdByFeldkennung(vz, {feldkennung});
  bool gefunden = false;
  for (const auto& paar : paare) {
    if (paar.first != feldkennung) continue;
    const Formular f = formularTabelle.findByJahrAndSortId(vz, paar.second);
    if (f.getUnterfallArt() == ufa.getCode()) {
      vordruck = hostFormular(f, f.getZusatzwert1(), f.getZusatzwert2());
      gefunden = true;
    }
  }
  return gefunden;
}

std::string FeldInfoServiceErweiterungImpl::getBezeichnung(const Unterfallart& ufa,
                                                           const Veranlagungszeitraum& vz) const {
  return tavo::data::getLabel(ufa.getText(), vz.getWert());
}

FeldInfoServiceErweiterungImpl& getFeldInfoService() {
  static FeldInfoServiceErweiterungImpl dienst;
  return dienst;
}

}  // namespace feldinfo
}  // namespace plausa
