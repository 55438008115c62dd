#ifndef PLAUSA_FELDINFO_FELD_INFO_SERVICE_ERWEITERUNG_IMPL_H_
#define PLAUSA_FELDINFO_FELD_INFO_SERVICE_ERWEITERUNG_IMPL_H_

#include <list>
#include <string>

#include "feldinfo/feld_info_daten_service_base.h"
#include "feldinfo/feld_kennzahl.h"
#include "feldinfo/feld_tabelle.h"
#include "feldinfo/formular_tabelle.h"
#include "feldinfo/kennzahl_tabelle.h"

namespace plausa {
namespace feldinfo {

// The field-information service: tells the host, for a data kind and year
// (2008 to 2013), the meta information and format of each field, the forms,
// the form a field stands on and a label. There is one object per process
// (getFeldInfoService); it only reads its tables, which are complete before
// it is handed out, so any number of threads may call it at once. Output
// arguments belong to the caller and are left untouched when nothing is found.
class FeldInfoServiceErweiterungImpl : public FeldInfoDatenServiceBase {
 public:
  FeldInfoServiceErweiterungImpl();
  ~FeldInfoServiceErweiterungImpl() override;

  // Fills `info` from the record of `schluessel.name` for the form-sheet
  // number nr2 (0 read as 1), preferring the record of Zeilenindex nr1 (0
  // read as 1); a one-digit Kennzahl gets its leading zero ("09"). The
  // Unterfallart plays no part. Throws std::logic_error for a year outside
  // 2008 to 2013.
  bool getKennzahlMetaInformation(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel,
                                  tavo::data::KennzahlMetaInformation& info) const override;
  // Whether a form of the kind and year holds the field.
  bool hatVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                   const std::string& feldkennung) const override;
  // The forms of the kind and year, sorted.
  std::list<tavo::common::Formular> getVordrucke(const Unterfallart& ufa,
                                                 const Veranlagungszeitraum& vz) const override;
  // The form of the kind and year that holds the field.
  bool findeVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                     const std::string& feldkennung,
                     tavo::common::Formular& vordruck) const override;
  // The host's label of the kind and period.
  std::string getBezeichnung(const Unterfallart& ufa,
                             const Veranlagungszeitraum& vz) const override;

 private:
  // findeVordruck, with `vordruck` null when only the answer is wanted: the
  // host form is then not built (the host asks hatVordruck for every
  // Kennzahl it validates).
  bool sucheVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                     const std::string& feldkennung, tavo::common::Formular* vordruck) const;

  FeldTabelle feldTabelle;
  KennzahlTabelle kennzahlTabelle;
  FormularTabelle formularTabelle;
};

// Copies `kennzahl` into `info` through the host's setters. EingefKZ ' ', P,
// J, E and S become the host's codes 0 to 4; another letter leaves the host's
// code as it was, as does a Kennzahl without format the host's format. The
// host copies the format object.
void fuelleMetaInformation(tavo::data::KennzahlMetaInformation& info, const FeldKennzahl& kennzahl);

// The one service object, constructed at the first call (safe when threads
// race for it) and destroyed when the library is unloaded. Never delete it.
FeldInfoServiceErweiterungImpl& getFeldInfoService();

}  // namespace feldinfo
}  // namespace plausa

#endif  // PLAUSA_FELDINFO_FELD_INFO_SERVICE_ERWEITERUNG_IMPL_H_
