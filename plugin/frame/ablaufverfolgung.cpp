/*
 * Brackets an operation with an entry and an exit line in the host's log. Construction fetches the
 * logger and writes the entry line; destruction writes the exit line unless an exception is
 * unwinding the scope. The static writers compose the same texts for callers with their own
 * logger, and every path asks the same level check before building a line.
 */
#include "frame/ablaufverfolgung.h"

#include <exception>
#include <locale>
#include <sstream>
#include <utility>

#include "tavo/logger.h"

namespace tavo {
namespace pluginbasis {
namespace intern {

namespace {

constexpr int kTraceLevel = 1;

std::string zeile(const char* vorne, const std::string& label, const char* hinten) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << vorne << label << hinten;
  return text.str();
}

// The null test comes first, so a missing logger is never asked for its level.
bool aktiv(const tavo::tools::Logger* logger) {
  return logger != nullptr && logger->isEnabled(kTraceLevel);
}

}  // namespace

// `label` has been moved from by the time the body runs, so the body reads `label_`.
Ablaufverfolgung::Ablaufverfolgung(const char* kategorie, std::string label)
    : logger_(tavo::tools::Logger::getInstance(kategorie)),
      label_(std::move(label)),
      ausnahmen_(std::uncaught_exceptions()) {
  if (aktiv(logger_)) logger_->log(eintrittsZeile(label_), kTraceLevel);
}

Ablaufverfolgung::~Ablaufverfolgung() {
  // Comparing with the count at construction keeps tracing right inside cleanup code: built with 1
  // exception in flight and left normally, 1 > 1 is false and the line is written; a further
  // exception gives 2 > 1 and suppresses it. The level is asked again here, so a change during the
  // operation affects the exit line.
  if (std::uncaught_exceptions() > ausnahmen_ || !aktiv(logger_)) return;
  try {
    logger_->log(austrittsZeile(label_), kTraceLevel);
  } catch (...) {
    // A trace line that cannot be written must not end the process.
  }
}

std::string Ablaufverfolgung::eintrittsZeile(const std::string& label) {
  return zeile("Einstieg >>", label, "<< {{");
}

std::string Ablaufverfolgung::austrittsZeile(const std::string& label) {
  return zeile("}} Ausstieg >>", label, "<<");
}

void Ablaufverfolgung::schreibeEintritt(tavo::tools::Logger* logger, const char* label) {
  if (aktiv(logger)) logger->log(eintrittsZeile(label), kTraceLevel);
}

void Ablaufverfolgung::schreibeAustritt(tavo::tools::Logger* logger, const char* label) {
  if (aktiv(logger)) logger->log(austrittsZeile(label), kTraceLevel);
}

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
