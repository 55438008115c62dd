/*
 * Looks up rows of the static year table by unterfallart, month and Kennzahl. Both look-ups scan
 * the same pointer list, built once, and hand out pointers into the table itself, so callers own
 * nothing. Months are integers of the form yyyymm, which compare in calendar order.
 */
#include "tavo/regeln/jahres_tabelle.h"

#include <algorithm>
#include <cstring>

#include "jahres_tabelle_data.h"

namespace tavo {
namespace regeln {

const std::vector<const JahresZeile*>& getAlleJahresZeilen() {
  // Built on the first call; later calls reuse it, and the initialisation of a function-local
  // static is thread-safe.
  static const std::vector<const JahresZeile*> alle = [] {
    std::vector<const JahresZeile*> v;
    v.reserve(kJahresZeilenAnzahl);
    for (std::size_t i = 0; i < kJahresZeilenAnzahl; ++i) v.push_back(&kJahresZeilen[i]);
    return v;
  }();
  return alle;
}

std::vector<const JahresZeile*> getJahresZeilen(int unterfallart, int jahrMonat) {
  std::vector<const JahresZeile*> zeilen;
  for (const JahresZeile* z : getAlleJahresZeilen()) {
    if (z->unterfallart == unterfallart && z->von <= jahrMonat && jahrMonat <= z->bis) {
      zeilen.push_back(z);
    }
  }
  // Rows without a line (the header's fields) first, then by line; a pair
  // shares its line, the base before its tax.
  std::stable_sort(zeilen.begin(), zeilen.end(), [](const JahresZeile* a, const JahresZeile* b) {
    if (a->zeile != b->zeile) return a->zeile < b->zeile;
    // Shorter text first makes digit strings sort by value: "81" comes before "500", which strcmp
    // alone would reverse.
    return std::strlen(a->kz) != std::strlen(b->kz) ? std::strlen(a->kz) < std::strlen(b->kz)
                                                    : std::strcmp(a->kz, b->kz) < 0;
  });
  return zeilen;
}

const JahresZeile* findeJahresZeile(int unterfallart, int jahrMonat, const char* kz) {
  for (const JahresZeile* z : getAlleJahresZeilen()) {
    // Both ends of the validity range are inclusive. The first match in table order wins.
    if (z->unterfallart == unterfallart && z->von <= jahrMonat && jahrMonat <= z->bis &&
        std::strcmp(z->kz, kz) == 0) {
      return z;
    }
  }
  return nullptr;
}

const char* getSicherheitText(Sicherheit s) {
  switch (s) {
    case Sicherheit::kFeldtabelle: return "Feldtabelle";
    case Sicherheit::kZweiQuellen: return "zwei Quellen";
    case Sicherheit::kEineQuelle: return "eine Quelle";
    case Sicherheit::kAbgeleitet: return "abgeleitet";
  }
  return "";
}

}  // namespace regeln
}  // namespace tavo
