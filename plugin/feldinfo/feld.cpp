#include "feldinfo/feld.h"

namespace plausa {

Feld::~Feld() = default;

}  // namespace plausa
