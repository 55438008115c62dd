#ifndef PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_
#define PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_

#include <cstddef>
#include <cstring>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "feldinfo/data_tabelle.h"
#include "feldinfo/feld_kennzahl.h"
#include "feldinfo/kennzahl_tabelle_data.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/kennzahl_meta_information.h"

namespace plausa {

// The text of a fixed-width field of a record: up to its zero byte, at most
// its width.
template <std::size_t N>
std::string_view feldText(const char (&feld)[N]) {
  return std::string_view(feld, strnlen(feld, N));
}

// For every tax year one record per field, with everything the host is told
// about it, and the host field formats built from the records. The records are
// compiled-in constants, sorted as generated; queries only read them, so
// tables may be built and queried concurrently.
class KennzahlTabelle : public DataTabelle {
 public:
  // Works on the compiled-in records.
  KennzahlTabelle();
  // Works on `jahre` (2008 onwards, in the order of jahrIndex), which must
  // outlive the table; for tests of the look-ups. REQUIRES: every block's
  // records are sorted by feldName, as the generated ones are.
  KennzahlTabelle(const KennzahlJahrDataContainer* jahre, std::size_t anzahl);
  ~KennzahlTabelle() override;
  KennzahlTabelle(const KennzahlTabelle&) = delete;
  KennzahlTabelle& operator=(const KennzahlTabelle&) = delete;

  // The records of `feldName` in the year of `vz` for the form-sheet number
  // `lfdNr`. Throws std::logic_error for a year outside 2008 to 2013.
  std::vector<FeldKennzahl> findAllByJahrFeldLfdNrVordruck(const Veranlagungszeitraum& vz,
                                                           const unsigned long& lfdNr,
                                                           const std::string& feldName) const;

  // What createKennzahlFromStruct takes from a record, made for every record
  // of the table when it is constructed and shared: its texts as strings, its
  // two lengths as numbers and a host format object equal to what
  // createFeldFormatFromStruct builds (empty for an unknown type code).
  // Callers copy what they keep.
  struct RecordVorlage {
    const KennzahlDataContainer* record = nullptr;
    std::string feldName;
    std::string sachbereich;
    std::string untersachbereich;
    std::string kennzahl;
    std::string sonderDruck;
    std::string maxLaenge;
    std::string maxMZI;
    int maxLaengeZahl = 0;  // maxLaenge and maxMZI as atoi reads them
    int maxMZIZahl = 0;
    FeldKennzahl::FormatPtr format;
  };

  // Of the records findAllByJahrFeldLfdNrVordruck turns into Kennzahlen: the
  // first, and the first whose Zeilenindex (as an unsigned number) is
  // `zeile`; null when there is none. The same look-up with the same trace
  // lines, but no Kennzahl is built: the meta information of a field is asked
  // for several times per field of every validated case.
  struct RecordTreffer {
    const RecordVorlage* erster = nullptr;
    const RecordVorlage* mitZeile = nullptr;
  };
  RecordTreffer findRecordsByJahrFeldLfdNrVordruck(const Veranlagungszeitraum& vz,
                                                   unsigned long lfdNr, const std::string& feldName,
                                                   unsigned long zeile) const;

  // The template of `record`, or null when it is not a record of this table.
  const RecordVorlage* getRecordVorlage(const KennzahlDataContainer& record) const;
  // The format of getRecordVorlage; null for an unknown type code or a record
  // of another table.
  const tavo::tavoplugin::iface::IFeldFormat* getFormatVorlage(
      const KennzahlDataContainer& record) const;

  // The selection lists of the year's field `feldName`, or of all its fields
  // with one when `feldName` is empty. Throws std::logic_error for a year
  // outside 2008 to 2013.
  std::list<tavo::data::AuswahllistenInformation> findAuswahllistenByJahrFeld(
      const Veranlagungszeitraum& vz, const std::string& feldName) const;

  FeldKennzahl createKennzahlFromStruct(const KennzahlDataContainer& record,
                                        const Veranlagungszeitraum& vz, unsigned long lfdNr) const;
  // A new host format object for the record's format; empty for an unknown
  // type code.
  FeldKennzahl::FormatPtr createFeldFormatFromStruct(const KennzahlDataContainer& record) const;
  tavo::data::AuswahllistenInformation createAuswahllistenInformationFromStruct(
      const KennzahlDataContainer& record) const;

 private:
  // The year of `vz`; throws std::logic_error for an unsupported one.
  const KennzahlJahrDataContainer& jahrDaten(const Veranlagungszeitraum& vz) const;
  // The look-up behind both record queries: hands `nimm` the template of
  // every record of the answer in order, `leere` drops what was taken so far,
  // and writes the query's trace lines, those of the formats included.
  template <typename Nimm, typename Leere>
  void sucheVorlagen(const Veranlagungszeitraum& vz, unsigned long lfdNr,
                     const std::string& feldName, Nimm nimm, Leere leere) const;

  // The host format of the record, or null for an unknown type code; no
  // trace lines.
  FeldKennzahl::FormatPtr baueFeldFormat(const KennzahlDataContainer& record) const;
  // The trace line of createFeldFormatFromStruct, and its line for an unknown
  // type code.
  void schreibeFormatZeile(const KennzahlDataContainer& record) const;
  void schreibeFormatFehler(const KennzahlDataContainer& record) const;

  const KennzahlJahrDataContainer* jahre;
  std::size_t jahreAnzahl;
  // The templates of every record, ascending by record address.
  std::vector<RecordVorlage> vorlagen;
};

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_KENNZAHL_TABELLE_H_
