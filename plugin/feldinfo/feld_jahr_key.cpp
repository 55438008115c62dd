/*
 * Streams a key as one line of text; std::endl also flushes the stream on every key written.
 */
#include "feldinfo/feld_jahr_key.h"

namespace plausa {

FeldJahrKey::~FeldJahrKey() = default;

std::ostream& operator<<(std::ostream& out, const FeldJahrKey& key) {
  return out << "FeldJahrKey:={"
             << "Jahr=" << key.getJahr() << ", Feldkennung=" << key.getFeldkennung() << "}"
             << std::endl;
}

}  // namespace plausa
