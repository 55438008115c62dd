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

tavo::common::Formular hostFormular(const FormularSatz& f, int zusatzwert1, int zusatzwert2) {
  return tavo::common::Formular(Veranlagungszeitraum(f.getJahr(), "YYYY"),
                                Unterfallart(f.getUnterfallArt()), f.getVordruckName(),
                                f.getSortId(), zusatzwert1, zusatzwert2);
}

// EingefKZ ' ', P, J, E and S become the host's codes 0 to 4; another letter
// leaves the host's code as it was.
void setzeEingefKZ(tavo::data::KennzahlMetaInformation& info, char buchstabe) {
  switch (buchstabe) {
    case ' ': info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefLeer); break;
    case 'P': info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefP); break;
    case 'J': info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefJ); break;
    case 'E': info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefE); break;
    case 'S': info.setEingefKZ(tavo::data::KennzahlMetaInformation::kEingefS); break;
    default: break;  // no code for it: the host keeps what it had
  }
}

// What the host is told of a field, from a Kennzahl or from a record
// template of the Kennzahl table.
struct MetaFelder {
  const std::string& feldName;
  const Veranlagungszeitraum& vz;
  const std::string& sonderDruck;
  const std::string& sachbereich;
  const std::string& untersachbereich;
  const std::string& kennzahl;
  std::int32_t zeilenindex;
  bool hatFuehrende0;
  std::uint32_t lfdNr;
  int maxLaenge;
  int maxMZI;
  char eingefKZ;
  const tavo::tavoplugin::iface::IFeldFormat* format;  // null: the host keeps its own
};

void fuelleAus(tavo::data::KennzahlMetaInformation& info, const MetaFelder& f) {
  info.setFeldName(f.feldName);
  info.setVeranlagungszeitraum(f.vz);
  info.setSonderDruck(f.sonderDruck);
  info.setSachbereich(f.sachbereich);
  info.setUntersachbereich(f.untersachbereich);
  info.setKennzahl(f.kennzahl);
  info.setZeilenindex(f.zeilenindex);
  info.setHatFuehrende0(f.hatFuehrende0);
  info.setLfdNrVordruck(f.lfdNr);
  info.setMaxLaenge(f.maxLaenge);
  info.setMaxMZI(f.maxMZI);
  setzeEingefKZ(info, f.eingefKZ);
  // The host copies the format.
  if (f.format != nullptr) info.setFormat(*f.format);
}

// Fills `info` as fuelleMetaInformation does from the Kennzahl that
// findAllByJahrFeldLfdNrVordruck makes of the template's record for `vz` and
// `lfdNr`, without making that Kennzahl.
void fuelleAusVorlage(tavo::data::KennzahlMetaInformation& info,
                      const KennzahlTabelle::RecordVorlage& vorlage, const Veranlagungszeitraum& vz,
                      unsigned long lfdNr) {
  const KennzahlDataContainer& record = *vorlage.record;
  fuelleAus(info,
            MetaFelder{vorlage.feldName, vz, vorlage.sonderDruck, vorlage.sachbereich,
                       vorlage.untersachbereich, vorlage.kennzahl, record.zeilenindex,
                       record.hatFuehrende0 == 1, static_cast<std::uint32_t>(lfdNr),
                       vorlage.maxLaengeZahl, vorlage.maxMZIZahl,
                       static_cast<char>(std::toupper(static_cast<unsigned char>(record.eingefKZ))),
                       vorlage.format.get()});
}

}  // namespace

FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl() = default;

FeldInfoServiceErweiterungImpl::~FeldInfoServiceErweiterungImpl() = default;

void fuelleMetaInformation(tavo::data::KennzahlMetaInformation& info, const FeldKennzahl& k) {
  const std::string feldName = k.getFeldName();
  const Veranlagungszeitraum vz = k.getVeranlagungszeitraum();
  const std::string sonderDruck = k.getSonderDruck();
  const std::string sachbereich = k.getSachbereich();
  const std::string untersachbereich = k.getUntersachbereich();
  const std::string kennzahl = k.getKennzahl();
  const std::string eingefKZ = k.getEingefKZ();
  // The host copies the format; ours dies with the last Kennzahl.
  const FeldKennzahl::FormatPtr format = k.getFormat();
  fuelleAus(info, MetaFelder{feldName, vz, sonderDruck, sachbereich, untersachbereich, kennzahl,
                             k.getZeilenindex(), k.getHatFuehrende0(), k.getLfdNrVordruck(),
                             std::atoi(k.getMaxLaenge().c_str()), std::atoi(k.getMaxMZI().c_str()),
                             eingefKZ.empty() ? '\0' : eingefKZ[0], format.get()});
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
  fuelleAusVorlage(info, *treffer.erster, vz, lfdNr);
  // The record of the asked Zeilenindex replaces the first one's values; when
  // it is the first one, they are already there.
  if (treffer.mitZeile != nullptr && treffer.mitZeile != treffer.erster) {
    fuelleAusVorlage(info, *treffer.mitZeile, vz, lfdNr);
  }
  if (info.getKennzahl().size() == 1) info.setKennzahl("0" + info.getKennzahl());
  return true;
}

bool FeldInfoServiceErweiterungImpl::hatVordruck(const Unterfallart& ufa,
                                                 const Veranlagungszeitraum& vz,
                                                 const std::string& feldkennung) const {
  return sucheVordruck(ufa, vz, feldkennung, nullptr);
}

std::list<tavo::common::Formular> FeldInfoServiceErweiterungImpl::getVordrucke(
    const Unterfallart& ufa, const Veranlagungszeitraum& vz) const {
  std::list<tavo::common::Formular> vordrucke;
  for (const FormularSatz& f : formularTabelle.findByJahrAndUnterfallArt(vz, ufa)) {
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
    const FormularSatz f = formularTabelle.findByJahrAndSortId(vz, zeile->sortId);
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
