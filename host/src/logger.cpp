#include "tavo/logger.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "util/text.h"

namespace tavo {
namespace tools {

namespace {

// The level configuration: a level for "*" and levels of single categories,
// which take precedence over it. A level <= 0 means "off".
struct Stufen {
  int alle = 0;
  std::map<std::string, int> kategorien;

  int fuer(const std::string& kategorie) const {
    const auto it = kategorien.find(kategorie);
    return it != kategorien.end() ? it->second : alle;
  }
  void setze(const std::string& kategorie, int level) {
    if (kategorie == "*") {
      // "*" sets every category, so earlier single settings give way.
      kategorien.clear();
      alle = level;
    } else {
      kategorien[kategorie] = level;
    }
  }
};

using SinkZeiger = std::shared_ptr<const Logger::Sink>;

// Process-wide state. It is never destroyed, so that loggers stay usable from
// static destructors of other libraries until the process ends.
struct Zustand {
  std::mutex mutex;
  bool umgebungGelesen = false;
  Stufen stufen;
  std::map<std::string, std::unique_ptr<Logger>> logger;
  SinkZeiger sink;  // null: standard error
};

Zustand& zustand() {
  static Zustand* const z = new Zustand;
  return *z;
}

// Reads a decimal level; false when `text` is not an integer in int range.
bool leseLevel(const std::string& text, int* level) {
  if (text.empty()) return false;
  errno = 0;
  char* ende = nullptr;
  const long wert = std::strtol(text.c_str(), &ende, 10);
  if (*ende != '\0' || errno == ERANGE || wert < INT_MIN || wert > INT_MAX) {
    return false;
  }
  *level = static_cast<int>(wert);
  return true;
}

// Applies TAVO_LOG ("category=level,other=level", "*" for every category).
// Single categories take precedence over "*" wherever they stand; of repeated
// entries the last counts. Malformed entries are reported on standard error
// and skipped. REQUIRES: the state's mutex is held.
void leseUmgebung(Zustand& z) {
  z.umgebungGelesen = true;
  const char* wert = std::getenv("TAVO_LOG");
  if (wert == nullptr) return;
  const std::string text(wert);
  std::vector<std::pair<std::string, int>> eintraege;
  std::string::size_type anfang = 0;
  while (anfang <= text.size()) {
    auto ende = text.find(',', anfang);
    if (ende == std::string::npos) ende = text.size();
    const std::string eintrag = plausa::util::trim(text.substr(anfang, ende - anfang));
    anfang = ende + 1;
    if (eintrag.empty()) continue;
    const auto gleich = eintrag.rfind('=');
    int level = 0;
    const std::string kategorie =
        gleich == std::string::npos ? std::string() : plausa::util::trim(eintrag.substr(0, gleich));
    if (kategorie.empty() || !leseLevel(plausa::util::trim(eintrag.substr(gleich + 1)), &level)) {
      std::fprintf(stderr, "TAVO_LOG: ignoring \"%s\" (expected category=level)\n",
                   eintrag.c_str());
      continue;
    }
    eintraege.emplace_back(kategorie, level);
  }
  for (const auto& eintrag : eintraege) {
    if (eintrag.first == "*") z.stufen.alle = eintrag.second;
  }
  for (const auto& eintrag : eintraege) {
    if (eintrag.first != "*") z.stufen.kategorien[eintrag.first] = eintrag.second;
  }
}

// Locks the state and reads the environment on first use.
std::unique_lock<std::mutex> sperre(Zustand& z) {
  std::unique_lock<std::mutex> lock(z.mutex);
  if (!z.umgebungGelesen) leseUmgebung(z);
  return lock;
}

void schreibeNachStderr(const std::string& kategorie, const std::string& zeile) {
  // One write per line, so that lines of several threads do not mix.
  const std::string ganz = "[" + kategorie + "] " + zeile + "\n";
  std::fwrite(ganz.data(), 1, ganz.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

Logger::Logger(std::string kategorie) : kategorie_(std::move(kategorie)) {}

Logger* Logger::getInstance(const std::string& kategorie) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  if (z.stufen.fuer(kategorie) <= 0) return nullptr;
  auto& eintrag = z.logger[kategorie];
  if (!eintrag) eintrag.reset(new Logger(kategorie));
  return eintrag.get();
}

bool Logger::isEnabled(int level) const {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  const int konfiguriert = z.stufen.fuer(kategorie_);
  return konfiguriert > 0 && level >= konfiguriert;
}

void Logger::log(const std::string& zeile, int level) {
  SinkZeiger sink;
  {
    Zustand& z = zustand();
    const auto lock = sperre(z);
    const int konfiguriert = z.stufen.fuer(kategorie_);
    if (konfiguriert <= 0 || level < konfiguriert) return;
    sink = z.sink;
  }
  // The sink runs without the lock, so that it may use loggers itself.
  if (sink) {
    (*sink)(kategorie_, level, zeile);
  } else {
    schreibeNachStderr(kategorie_, zeile);
  }
}

void Logger::setLevel(const std::string& kategorie, int level) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.stufen.setze(kategorie, level);
}

void Logger::resetLevels() {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.stufen = Stufen();
}

void Logger::setSink(Sink sink) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

// The capture keeps the configuration and sink it replaced and puts them back
// when it ends; captures must therefore end in the reverse order of their
// start. The captured lines sit in a buffer shared with the sink, so that a
// line another thread is writing while the capture ends stays harmless.
struct LogMitschnitt::Daten {
  struct Puffer {
    std::mutex mutex;
    std::vector<Zeile> zeilen;
  };
  std::shared_ptr<Puffer> puffer = std::make_shared<Puffer>();
  Stufen vorherigeStufen;
  SinkZeiger vorherigerSink;
};

LogMitschnitt::LogMitschnitt(const std::vector<std::string>& kategorien, int level)
    : daten_(new Daten) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  daten_->vorherigeStufen = z.stufen;
  daten_->vorherigerSink = z.sink;
  for (const auto& kategorie : kategorien) z.stufen.setze(kategorie, level);
  std::shared_ptr<Daten::Puffer> puffer = daten_->puffer;
  z.sink = std::make_shared<const Logger::Sink>(
      [puffer](const std::string& kategorie, int stufe, const std::string& zeile) {
        std::lock_guard<std::mutex> zeilenLock(puffer->mutex);
        puffer->zeilen.push_back(Zeile{kategorie, stufe, zeile});
      });
}

LogMitschnitt::~LogMitschnitt() {
  {
    Zustand& z = zustand();
    const auto lock = sperre(z);
    z.stufen = daten_->vorherigeStufen;
    z.sink = daten_->vorherigerSink;
  }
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
