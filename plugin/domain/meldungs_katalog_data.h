#ifndef PLAUSA_DOMAIN_MELDUNGS_KATALOG_DATA_H_
#define PLAUSA_DOMAIN_MELDUNGS_KATALOG_DATA_H_

#include <cstddef>

namespace plausa {

// A message text under its numeric code. The texts are ISO 8859-15 bytes and
// keep their trailing blanks. Plain C strings keep the tables
// constant-initialised; the catalogue looks codes up by halving, so each
// table must stay in ascending order of its codes.
struct MeldungsText {
  int code;
  const char* text;
};

// The record part: codes 0 to 110 and 115, in ascending order (112 entries).
extern const MeldungsText kSatzMeldungen[];
extern const std::size_t kSatzMeldungenAnzahl;

// The Kennzahl part: the codes of the Kennzahl checks, in ascending order
// (38 entries). A code may stand in both parts for different texts.
extern const MeldungsText kKennzahlMeldungen[];
extern const std::size_t kKennzahlMeldungenAnzahl;

}  // namespace plausa

#endif  // PLAUSA_DOMAIN_MELDUNGS_KATALOG_DATA_H_
