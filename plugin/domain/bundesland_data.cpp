/*
 * Defines the state table that the look-ups scan, together with its length, which they need
 * because the header declares the array without a bound.
 */
#include "domain/bundesland_data.h"

namespace tavo {
namespace pluginbasis {
namespace common {

// Records are not sorted by landesnummer, so a search by halving would miss some. A look-up by
// nummer takes the texts of the first match.
const BundeslandEintrag kBundeslandTabelle[] = {
    {1, 28, "Baden-Wuertemberg", "BW"},
    {2, 91, "Bayern", "BY"},
    {2, 92, "Bayern", "BY"},
    {3, 11, "Berlin", "BE"},
    {4, 30, "Brandenburg", "BB"},
    {5, 24, "Bremen", "HB"},
    {6, 22, "Hamburg", "HH"},
    {7, 26, "Hessen", "HE"},
    {8, 40, "Mecklenburg-Vorpommern", "MV"},
    {9, 23, "Niedersachsen", "NI"},
    {10, 51, "Nordrhein-Westfalen", "NW"},
    {10, 52, "Nordrhein-Westfalen", "NW"},
    {10, 53, "Nordrhein-Westfalen", "NW"},
    {10, 54, "Nordrhein-Westfalen", "NW"},
    {10, 55, "Nordrhein-Westfalen", "NW"},
    {10, 56, "Nordrhein-Westfalen", "NW"},
    {11, 27, "Rheinland-Pfalz", "RP"},
    {12, 10, "Saarland", "SL"},
    {13, 32, "Sachsen", "SN"},
    {14, 31, "Sachsen-Anhalt", "ST"},
    {15, 21, "Schleswig-Holstein", "SH"},
    {16, 41, "Thueringen", "TH"},
    {0, 5, "Bundesamt fuer Finanzen", "BF"},
};

// Computed where the array's bound is visible, so it follows added or removed records.
const std::size_t kBundeslandTabelleGroesse =
    sizeof(kBundeslandTabelle) / sizeof(kBundeslandTabelle[0]);

}  // namespace common
}  // namespace pluginbasis
}  // namespace tavo
