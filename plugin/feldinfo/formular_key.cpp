/*
 * Writes a key as one text line and flushes the stream through std::endl.
 */
#include "feldinfo/formular_key.h"

namespace plausa {

FormularKey::~FormularKey() = default;

std::ostream& operator<<(std::ostream& out, const FormularKey& key) {
  return out << "FormularKey:={"
             << "Jahr=" << key.getJahr() << ", sortId=" << key.getSortId() << "}" << std::endl;
}

}  // namespace plausa
