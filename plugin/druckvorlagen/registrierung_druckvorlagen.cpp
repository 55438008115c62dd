#include <string>

#include "frame/fabrik_namen.h"
#include "frame/registrierung.h"
#include "gemeinsam/text.h"
#include "tavo/erweiterung.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace registrierung {

// Fourteen extensions, for each year from 2008 to 2014 first 57, then 58.
// The half-years of 58 in 2011 share one extension; its service tells them
// apart.
void registriereDruckvorlagen(tavo::tavoplugin::TavoPlugin& plugin) {
  for (int jahr = 2008; jahr <= 2014; ++jahr) {
    for (const int datenart : {57, 58}) {
      tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung erweiterung;
      erweiterung.addUnterstuetzteUnterfallArt(Unterfallart(datenart),
                                               Veranlagungszeitraum(jahr, "YYYY"));
      erweiterung.setzeFlag(TAVO_ERWEITERUNG_FLAG_STANDARD, true);
      erweiterung.setServiceFactoryName(fabrik::kDruckvorlagenPraefix + util::toString(datenart) +
                                        "_" + util::toString(jahr));
      plugin.addErweiterung(erweiterung);
    }
  }
}

}  // namespace registrierung
}  // namespace plausa
