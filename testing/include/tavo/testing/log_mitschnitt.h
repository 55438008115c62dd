#ifndef TAVO_TESTING_LOG_MITSCHNITT_H_
#define TAVO_TESTING_LOG_MITSCHNITT_H_

// Test helper, not installed: built on the loggers' public settings, whose
// levels and sink it saves and puts back.

#include <string>
#include <vector>

#include "tavo/logger.h"

namespace tavo {
namespace tools {

// Captures the lines written while it lives, for tests: sets the given
// categories to the given level and routes every line into memory.
class LogMitschnitt {
 public:
  struct Zeile {
    std::string kategorie;
    int level;
    std::string text;
  };
  explicit LogMitschnitt(const std::vector<std::string>& kategorien, int level = 1);
  ~LogMitschnitt();
  LogMitschnitt(const LogMitschnitt&) = delete;
  LogMitschnitt& operator=(const LogMitschnitt&) = delete;

  std::vector<Zeile> zeilen() const;
  std::vector<std::string> texte() const;  // the texts only, in order

 private:
  struct Daten;
  Daten* daten_;
};

}  // namespace tools
}  // namespace tavo

#endif  // TAVO_TESTING_LOG_MITSCHNITT_H_
