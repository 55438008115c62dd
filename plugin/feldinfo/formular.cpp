/*
 * Sets up a form by year and sort id, with its other numbers at 0.
 */
#include "feldinfo/formular.h"

namespace plausa {

Formular::Formular() : Formular(0, 0) {}

Formular::Formular(std::int32_t jahr, std::uint32_t sortId)
    : jahr(jahr), sortId(sortId), unterfallArt(0), zusatzwert1(0), zusatzwert2(0) {}

Formular::~Formular() = default;

}  // namespace plausa
