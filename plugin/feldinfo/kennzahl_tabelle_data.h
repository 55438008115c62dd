#ifndef PLAUSA_FELDINFO_KENNZAHL_TABELLE_DATA_H_
#define PLAUSA_FELDINFO_KENNZAHL_TABELLE_DATA_H_

#include <cstddef>
#include <cstdint>

namespace plausa {

// The records of the Kennzahl table. Texts are kept in place in fields of
// fixed width (a field of n chars holds at most n - 1 characters and the
// terminating zero), so that all records are constant data built without
// start-up code; a record takes about 100 bytes, a format record about 300,
// and the records refer to a handful of shared format records. The records do
// not depend on the year: each year's block refers to the records of the
// fields its forms have.

// A field format. In the compiled-in records a number the type does not use
// holds INT32_MIN, a character 7 and a text the empty text.
struct FeldFormatDataContainer {
  std::int32_t typ;  // format type code 1 to 11
  std::int32_t laenge;
  char muster[65];
  char vorzeichenregel[67];
  std::int32_t nachkommastellen;
  std::int32_t zusatzzahl1;
  std::int32_t zusatzzahl2;
  char kennzeichen1;
  char kennzeichen2;
  char datumsformat[51];
  char vorgabe[65];
  char jaWert[11];
  char neinWert[11];
};

// The selection texts of a field.
struct AuswahlDataContainer {
  std::int32_t anzahl;
  const char* const* werte;
};

// One field of a year.
struct KennzahlDataContainer {
  char feldName[32];  // Feldkennung
  std::int32_t zeilenindex;
  char sachbereich[4];
  char untersachbereich[7];
  char kennzahl[4];            // Kennzahl number without a leading zero; empty for address fields
  char feldtyp;                // type letter; the last argument of every format constructor
  std::int32_t hatFuehrende0;  // 1 means true
  char sonderDruck[11];
  char maxLaenge[5];
  char eingefKZ;
  char maxMZI[7];
  std::uint32_t maxLfNr;  // highest form-sheet number a block with lfnr 1 serves
  const FeldFormatDataContainer* format;
  const AuswahlDataContainer* auswahl;
};

// The records of a year for one running number of the form sheet, sorted by
// feldName (byte-wise) as generated; the table searches them by halving.
struct KennzahlBlockDataContainer {
  char name[12];      // "2008_00001"; read by nothing
  std::int32_t lfnr;  // 1: serves every number up to each record's maxLfNr
  std::size_t anzahl;
  const KennzahlDataContainer* const* kennzahlen;
};

struct KennzahlJahrDataContainer {
  char jahrText[5];
  std::int32_t jahr;
  std::size_t anzahlBlocks;
  const KennzahlBlockDataContainer* const* blocks;
};

// The years 2008 to 2013, in the order of jahrIndex.
extern const KennzahlJahrDataContainer kKennzahlJahre[];
extern const std::size_t kKennzahlJahreAnzahl;

}  // namespace plausa

#endif  // PLAUSA_FELDINFO_KENNZAHL_TABELLE_DATA_H_
