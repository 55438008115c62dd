/*
 * Keeps boolean options in a map and guards writes, not reads, with the support check; the status
 * is a fixed answer.
 */
#include "frame/validierungs_service.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

ValidierungsService::ValidierungsService() = default;
ValidierungsService::~ValidierungsService() = default;

bool ValidierungsService::getOption(const int& key) {
  // Looks up with find because operator[] would insert an entry for every key merely asked about.
  const auto it = optionen.find(key);
  return it != optionen.end() && it->second;
}

bool ValidierungsService::setOption(const int& key, bool value) {
  // Goes through the virtual call, so an override decides instead of the set.
  if (!isOptionSupported(key)) return false;
  optionen[key] = value;
  return true;
}

bool ValidierungsService::isOptionSupported(const int& key) {
  return unterstuetzteOptionen.count(key) != 0;
}

int ValidierungsService::getStatus(int, int, const std::string&, void*) { return 4; }

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
