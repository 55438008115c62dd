#ifndef PLAUSA_TESTS_PLUGIN_PFAD_H_
#define PLAUSA_TESTS_PLUGIN_PFAD_H_

#include <cstdlib>
#include <string>

// The path of the built libplausa.so, which CTest hands to the end-to-end
// tests in PLAUSA_TEST_PLUGIN; empty when the variable is not set.
inline std::string pluginPfad() {
  const char* pfad = std::getenv("PLAUSA_TEST_PLUGIN");
  return pfad != nullptr ? pfad : "";
}

#endif  // PLAUSA_TESTS_PLUGIN_PFAD_H_
