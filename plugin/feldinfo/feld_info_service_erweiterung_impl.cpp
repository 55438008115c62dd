#include "feldinfo/feld_info_service_erweiterung_impl.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "feldinfo/feld_tabelle_data.h"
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

// EingefKZ ' ', P, J, E and S become the host's codes 0 to 4; another letter
// leaves the host's code as it was.
void setzeEingefKZ(tavo::data::KennzahlMetaInformation& info, char buchstabe) {
  switch (buchstabe) {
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
}

// Fills `info` exactly as fuelleMetaInformation does from the Kennzahl that
// createKennzahlFromStruct makes of the template's record for `vz` and
// `lfdNr`, but from the template's shared strings and format, without making
// that Kennzahl.
void fuelleAusVorlage(tavo::data::KennzahlMetaInformation& info,
                      const KennzahlTabelle::RecordVorlage& vorlage, const Veranlagungszeitraum& vz,
                      unsigned long lfdNr) {
  const KennzahlDataContainer& record = *vorlage.record;
  info.setFeldName(vorlage.feldName);
  info.setVeranlagungszeitraum(vz);
  info.setSonderDruck(vorlage.sonderDruck);
  info.setSachbereich(vorlage.sachbereich);
  info.setUntersachbereich(vorlage.untersachbereich);
  info.setKennzahl(vorlage.kennzahl);
  info.setZeilenindex(record.zeilenindex);
  info.setHatFuehrende0(record.hatFuehrende0 == 1);
  info.setLfdNrVordruck(static_cast<std::uint32_t>(lfdNr));
  info.setMaxLaenge(vorlage.maxLaengeZahl);
  info.setMaxMZI(vorlage.maxMZIZahl);
  setzeEingefKZ(info, static_cast<char>(std::toupper(static_cast<unsigned char>(record.eingefKZ))));
  if (vorlage.format) info.setFormat(*vorlage.format);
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
  setzeEingefKZ(info, eingefKZ.empty() ? '\0' : eingefKZ[0]);
  // The host copies the format; ours dies with the last Kennzahl.
  const Kennzahl::FormatPtr format = k.getFormat();
  if (format) info.setFormat(*format);
}

bool FeldInfoServiceErweiterungImpl::getKennzahlMetaInformation(
    const Unterfallart&, const Veranlagungszeitraum& vz, const FeldSchluessel& schluessel,
    tavo::data::KennzahlMetaInformation& info) const {
  // The records themselves, not Kennzahl objects: the validator asks this for
  // every Kennzahl of every case, twice.
  const unsigned long lfdNr = nummer(schluessel.nr2);
  const unsigned long zeile = nummer(schluessel.nr1);
  const KennzahlTabelle::RecordTreffer treffer =
      kennzahlTabelle.findRecordsByJahrFeldLfdNrVordruck(vz, lfdNr, schluessel.name, zeile);
  if (treffer.erster == nullptr) return false;
  fuelle(info, *treffer.erster, vz, lfdNr);
  // The record of the asked Zeilenindex replaces the first one's values; when
  // it is the first one, they are already there.
  if (treffer.mitZeile != nullptr && treffer.mitZeile != treffer.erster) {
    fuelle(info, *treffer.mitZeile, vz, lfdNr);
  }
  if (info.getKennzahl().size() == 1) info.setKennzahl("0" + info.getKennzahl());
  return true;
}

void FeldInfoServiceErweiterungImpl::fuelle(tavo::data::KennzahlMetaInformation& info,
                                            const KennzahlDataContainer& record,
                                            const Veranlagungszeitraum& vz,
                                            unsigned long lfdNr) const {
  if (const KennzahlTabelle::RecordVorlage* vorlage = kennzahlTabelle.getRecordVorlage(record)) {
    fuelleAusVorlage(info, *vorlage, vz, lfdNr);
  } else {
    // The table answers with its own records only; this is the long way.
    fuelleMetaInformation(info, kennzahlTabelle.createKennzahlFromStruct(record, vz, lfdNr));
  }
}

bool FeldInfoServiceErweiterungImpl::hatVordruck(const Unterfallart& ufa,
                                                 const Veranlagungszeitraum& vz,
                                                 const std::string& feldkennung) const {
  return sucheVordruck(ufa, vz, feldkennung, nullptr);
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
  return sucheVordruck(ufa, vz, feldkennung, &vordruck);
}

bool FeldInfoServiceErweiterungImpl::sucheVordruck(const Unterfallart& ufa,
                                                   const Veranlagungszeitraum& vz,
                                                   const std::string& feldkennung,
                                                   tavo::common::Formular* vordruck) const {
  // The rows of the one name, without the set and list of the general query;
  // the index holds them under their own name, so each row is one of it.
  bool gefunden = false;
  for (const FeldDataContainer* zeile : feldTabelle.findZeilenByFeldkennung(vz, feldkennung)) {
    const Formular f = formularTabelle.findByJahrAndSortId(vz, zeile->sortId);
    if (f.getUnterfallArt() == ufa.getCode()) {
      if (vordruck != nullptr) *vordruck = hostFormular(f, f.getZusatzwert1(), f.getZusatzwert2());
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
