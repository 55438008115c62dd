#ifndef PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_
#define PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_

#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "feldinfo/data_tabelle.h"
#include "feldinfo/kennzahl.h"
#include "feldinfo/kennzahl_tabelle_data.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/veranlagungszeitraum.h"

namespace plausa {

// For every tax year one record per field, with everything the host is told
// about it, and the host field formats built from the records. The records are
// compiled in and process-wide; the constructor makes sure each block's list
// is sorted (under a lock, writing nothing once it is), and queries only read,
// so tables may be built and queried concurrently.
class KennzahlTabelle : public DataTabelle {
 public:
  // Works on the compiled-in records.
  KennzahlTabelle();
  // Works on `jahre` (2008 onwards, in the order of jahrIndex), which must
  // outlive the table and whose blocks it sorts; for tests of the look-ups.
  KennzahlTabelle(const KennzahlJahrDataContainer* jahre, std::size_t anzahl);
  ~KennzahlTabelle() override;
  KennzahlTabelle(const KennzahlTabelle&) = delete;
  KennzahlTabelle& operator=(const KennzahlTabelle&) = delete;

  // The records of `feldName` in the year of `vz` for the form-sheet number
  // `lfdNr`. Throws std::logic_error for a year outside 2008 to 2013.
  std::vector<Kennzahl> findAllByJahrFeldLfdNrVordruck(const Veranlagungszeitraum& vz,
                                                       const unsigned long& lfdNr,
                                                       const std::string& feldName) const;

  // The selection lists of the year's field `feldName`, or of all its fields
  // with one when `feldName` is empty. Throws std::logic_error for a year
  // outside 2008 to 2013.
  std::list<tavo::data::AuswahllistenInformation> findAuswahllistenByJahrFeld(
      const Veranlagungszeitraum& vz, const std::string& feldName) const;

  Kennzahl createKennzahlFromStruct(const KennzahlDataContainer& record,
                                    const Veranlagungszeitraum& vz, unsigned long lfdNr) const;
  // A new host format object for the record's format; empty for an unknown
  // type code.
  Kennzahl::FormatPtr createFeldFormatFromStruct(const KennzahlDataContainer& record) const;
  tavo::data::AuswahllistenInformation createAuswahllistenInformationFromStruct(
      const KennzahlDataContainer& record) const;

 private:
  // The year of `vz`; throws std::logic_error for an unsupported one.
  const KennzahlJahrDataContainer& jahrDaten(const Veranlagungszeitraum& vz) const;

  const KennzahlJahrDataContainer* jahre;
  std::size_t jahreAnzahl;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_
