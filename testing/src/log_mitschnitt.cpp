#include "tavo/testing/log_mitschnitt.h"

#include <memory>
#include <mutex>
#include <utility>

namespace tavo {
namespace tools {

// The capture keeps the settings it replaced and puts them back when it ends;
// captures must therefore end in the reverse order of their start. The
// captured lines sit in a buffer shared with the sink, so that a line another
// thread is writing while the capture ends stays harmless.
struct LogMitschnitt::Daten {
  struct Puffer {
    std::mutex mutex;
    std::vector<Zeile> zeilen;
  };
  std::shared_ptr<Puffer> puffer = std::make_shared<Puffer>();
  std::shared_ptr<const Logger::Einstellungen> vorher = Logger::getEinstellungen();
};

LogMitschnitt::LogMitschnitt(const std::vector<std::string>& kategorien, int level)
    : daten_(new Daten) {
  // The sink first, so that no line of a category switched on below reaches
  // standard error.
  std::shared_ptr<Daten::Puffer> puffer = daten_->puffer;
  Logger::setSink([puffer](const std::string& kategorie, int stufe, const std::string& zeile) {
    std::lock_guard<std::mutex> zeilenLock(puffer->mutex);
    puffer->zeilen.push_back(Zeile{kategorie, stufe, zeile});
  });
  for (const auto& kategorie : kategorien) Logger::setLevel(kategorie, level);
}

LogMitschnitt::~LogMitschnitt() {
  Logger::setEinstellungen(daten_->vorher);
  delete daten_;
}

std::vector<LogMitschnitt::Zeile> LogMitschnitt::zeilen() const {
  std::lock_guard<std::mutex> lock(daten_->puffer->mutex);
  return daten_->puffer->zeilen;
}

std::vector<std::string> LogMitschnitt::texte() const {
  std::vector<std::string> texte;
  for (auto& zeile : zeilen()) texte.push_back(std::move(zeile.text));
  return texte;
}

}  // namespace tools
}  // namespace tavo
