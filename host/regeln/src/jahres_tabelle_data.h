#ifndef TAVO_REGELN_JAHRES_TABELLE_DATA_H_
#define TAVO_REGELN_JAHRES_TABELLE_DATA_H_

// The rows of the year table, one per Kennzahl and validity range: about five
// hundred records of small numbers and pointers to literals. One list for all
// years, filtered by month when asked, keeps each fact once; the rules index
// the month they check once per period. Generated from data/jahres_tabelle.tsv.

#include <cstddef>

#include "tavo/regeln/jahres_tabelle.h"

namespace tavo {
namespace regeln {

extern const JahresZeile kJahresZeilen[];
extern const std::size_t kJahresZeilenAnzahl;

}  // namespace regeln
}  // namespace tavo

#endif  // TAVO_REGELN_JAHRES_TABELLE_DATA_H_
