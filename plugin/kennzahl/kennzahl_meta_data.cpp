/*
 * Zeroes the numbers and flags of a new rule record, which thus counts as active until `inaktiv`
 * is set.
 */
#include "kennzahl/kennzahl_meta_data.h"

namespace plausa {

KennzahlMetaData::KennzahlMetaData()
    : kennzahl(0),
      sonderregel(0),
      gueltigAb(0),
      gueltigBis(0),
      maxStellen(0),
      minStellen(0),
      merkmal1(0),
      merkmal2(0),
      pflicht(false),
      inaktiv(false),
      nachkommastellen(0) {}

KennzahlMetaData::~KennzahlMetaData() = default;

}  // namespace plausa
