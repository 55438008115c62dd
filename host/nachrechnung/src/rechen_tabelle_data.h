#ifndef TAVO_NACHRECHNUNG_RECHEN_TABELLE_DATA_H_
#define TAVO_NACHRECHNUNG_RECHEN_TABELLE_DATA_H_

// The lines of the computation of Kz 83 for every year, in form order, each
// with the months it exists in. About a hundred and sixty rows of pointers and small
// numbers: one list for all years, filtered by month when asked, is smaller
// and simpler than a copy per year. Generated from the host's year table,
// host/regeln/data/jahres_tabelle.tsv.

#include <cstddef>

#include "tavo/nachrechnung.h"

namespace tavo {
namespace nachrechnung {

extern const RechenZeile kRechenZeilen[];
extern const std::size_t kRechenZeilenAnzahl;

}  // namespace nachrechnung
}  // namespace tavo

#endif  // TAVO_NACHRECHNUNG_RECHEN_TABELLE_DATA_H_
