/*
 * Builds form records whose numbers are 0 and whose name is empty unless given.
 */
#include "feldinfo/formular_satz.h"

namespace plausa {

FormularSatz::FormularSatz() : FormularSatz(0, 0) {}

FormularSatz::FormularSatz(std::int32_t jahr, std::uint32_t sortId)
    : jahr(jahr), sortId(sortId), unterfallArt(0), zusatzwert1(0), zusatzwert2(0) {}

FormularSatz::~FormularSatz() = default;

}  // namespace plausa
