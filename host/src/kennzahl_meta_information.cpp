/*
 * Stores a clone of the given format, so the caller's object may go away afterwards.
 */
#include "tavo/kennzahl_meta_information.h"

namespace tavo {
namespace data {

KennzahlMetaInformation::KennzahlMetaInformation() = default;

KennzahlMetaInformation::~KennzahlMetaInformation() = default;

void KennzahlMetaInformation::setFormat(const IFeldFormat& format) {
  // The clone is made before reset() releases the old format, so even the format held now may be
  // passed.
  format_.reset(format.clone());
}

}  // namespace data
}  // namespace tavo
