#ifndef TAVO_LABEL_H_
#define TAVO_LABEL_H_

#include <string>

#include "tavo/export.h"

namespace tavo {
namespace data {

// The host's label of a data kind (its text) and period string.
TAVO_HOST_API std::string getLabel(const std::string& unterfallart, const std::string& periode);

}  // namespace data
}  // namespace tavo

#endif  // TAVO_LABEL_H_
