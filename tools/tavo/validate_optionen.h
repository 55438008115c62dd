#ifndef TAVO_TOOLS_VALIDATE_OPTIONEN_H_
#define TAVO_TOOLS_VALIDATE_OPTIONEN_H_

#include <string>
#include <vector>

#include "argumente.h"

namespace tavo {
namespace cli {

// The options of `tavo validate`, typed once from the command line.
struct ValidateOptionen {
  bool json = false;
  bool mitFeldern = false;  // --show-fields
  long jobs = 0;            // 0: the usable processors
  std::vector<std::string> dateien;
};

// Validates every case of `o.dateien` (validate_befehl.cpp).
int befehlValidate(const ValidateOptionen& o, const tavo::host::PluginLoader& plugin);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_VALIDATE_OPTIONEN_H_
