#ifndef TAVO_VERANLAGUNGSZEITRAUM_H_
#define TAVO_VERANLAGUNGSZEITRAUM_H_

// The assessment period host and plug-in hand each other. Its value class is
// code that both sides carry (gemeinsam/); the host's headers offer it here.
#include "gemeinsam/veranlagungszeitraum.h"

#endif  // TAVO_VERANLAGUNGSZEITRAUM_H_
