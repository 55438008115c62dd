#ifndef TAVO_AEHNLICHKEIT_H_
#define TAVO_AEHNLICHKEIT_H_

#include <string>
#include <vector>

#include "tavo/export.h"

namespace tavo {
namespace host {

// The candidate nearest to `eingabe` by edit distance (two neighbours
// swapped count as one slip) when it is near enough to be a slip of the
// keyboard: one slip in short names, up to a third of the letters in longer
// ones. Empty when none is. Pure; any thread.
TAVO_HOST_API std::string findeAehnlichsten(const std::string& eingabe,
                                            const std::vector<std::string>& kandidaten);

}  // namespace host
}  // namespace tavo

#endif  // TAVO_AEHNLICHKEIT_H_
