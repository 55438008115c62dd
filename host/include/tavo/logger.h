#ifndef TAVO_LOGGER_H_
#define TAVO_LOGGER_H_

#include <functional>
#include <memory>
#include <string>

#include "tavo/export.h"

namespace tavo {
namespace tools {

// The host's loggers, one per category. getInstance answers null for a
// category without a configured level, which callers read as "no logging".
// A logger configured with level L is enabled for every level >= L (1 is the
// trace level, 2 the level of unexpected conditions).
//
// Configuration comes from the environment variable TAVO_LOG
// ("category=level,other.category=level", "*" for every category) the first
// time a logger is asked for, or from setLevel. Loggers live until the process
// ends; all operations are thread-safe.
class TAVO_HOST_API Logger {
 public:
  // Receives every line written, with its category and level.
  using Sink =
      std::function<void(const std::string& kategorie, int level, const std::string& zeile)>;

  static Logger* getInstance(const std::string& kategorie);
  // True while no category is switched on, so that no line can be written;
  // takes no lock once the configuration has been read.
  static bool alleAus();

  bool isEnabled(int level) const;
  void log(const std::string& zeile, int level);
  const std::string& getKategorie() const { return kategorie_; }

  // Sets the level of a category ("*": all); a level <= 0 switches it off.
  static void setLevel(const std::string& kategorie, int level);
  // Forgets every level set so far, TAVO_LOG included.
  static void resetLevels();
  // Replaces where lines go (default: standard error); an empty sink restores it.
  static void setSink(Sink sink);

  // The levels and the sink in force, as one immutable value. Code that sends
  // the lines elsewhere for a while (the tests' log capture) takes them
  // first and puts them back when done; a null value stands for the start
  // (no level set, standard error). Saving reads TAVO_LOG first if not yet read.
  class Einstellungen;
  static std::shared_ptr<const Einstellungen> getEinstellungen();
  static void setEinstellungen(const std::shared_ptr<const Einstellungen>& einstellungen);

 private:
  explicit Logger(std::string kategorie);
  std::string kategorie_;
};

}  // namespace tools
}  // namespace tavo

#endif  // TAVO_LOGGER_H_
