#include "tavo/logger.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "gemeinsam/text.h"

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
  // True when no category can have a logger.
  bool keinerAn() const {
    if (alle > 0) return false;
    for (const auto& eintrag : kategorien) {
      if (eintrag.second > 0) return false;
    }
    return true;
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
// static destructors of other libraries until the process ends. Readers share
// the lock; while no category is switched on, asking for a logger takes no
// lock at all (`keinerAn`, published by every change of the levels), so that
// code asking for its logger on every call does not queue up on threads.
struct Zustand {
  std::shared_mutex mutex;
  std::atomic<bool> umgebungGelesen{false};
  std::atomic<bool> keinerAn{true};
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

// Publishes whether any category is on. REQUIRES: the state's mutex is held
// exclusively, after a change of the levels.
void veroeffentliche(Zustand& z) {
  z.keinerAn.store(z.stufen.keinerAn(), std::memory_order_release);
}

// Applies the entries of TAVO_LOG ("category=level,other=level", "*" for
// every category) to `stufen`. Single categories take precedence over "*"
// wherever they stand; of repeated entries the last counts. Malformed entries
// are reported on standard error and skipped.
void wendeAn(const std::string& text, Stufen* stufen) {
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
    if (eintrag.first == "*") stufen->alle = eintrag.second;
  }
  for (const auto& eintrag : eintraege) {
    if (eintrag.first != "*") stufen->kategorien[eintrag.first] = eintrag.second;
  }
}

// Applies TAVO_LOG when it is set. REQUIRES: the state's mutex is held
// exclusively.
void leseUmgebung(Zustand& z) {
  const char* wert = std::getenv("TAVO_LOG");
  if (wert != nullptr) wendeAn(wert, &z.stufen);
  veroeffentliche(z);
  z.umgebungGelesen.store(true, std::memory_order_release);
}

// Locks the state for a change and reads the environment on first use.
std::unique_lock<std::shared_mutex> sperre(Zustand& z) {
  std::unique_lock<std::shared_mutex> lock(z.mutex);
  if (!z.umgebungGelesen.load(std::memory_order_relaxed)) leseUmgebung(z);
  return lock;
}

// Locks the state for reading, once the environment has been read.
std::shared_lock<std::shared_mutex> lesesperre(Zustand& z) {
  if (!z.umgebungGelesen.load(std::memory_order_acquire)) sperre(z);
  return std::shared_lock<std::shared_mutex>(z.mutex);
}

// True when no category is on: no logger can be asked for or enabled.
bool allesAus(const Zustand& z) {
  return z.umgebungGelesen.load(std::memory_order_acquire) &&
         z.keinerAn.load(std::memory_order_acquire);
}

void schreibeNachStderr(const std::string& kategorie, const std::string& zeile) {
  // One write per line, so that lines of several threads do not mix.
  const std::string ganz = "[" + kategorie + "] " + zeile + "\n";
  std::fwrite(ganz.data(), 1, ganz.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

Logger::Logger(std::string kategorie) : kategorie_(std::move(kategorie)) {}

bool Logger::alleAus() {
  Zustand& z = zustand();
  if (!z.umgebungGelesen.load(std::memory_order_acquire)) sperre(z);
  return allesAus(z);
}

Logger* Logger::getInstance(const std::string& kategorie) {
  Zustand& z = zustand();
  if (allesAus(z)) return nullptr;
  {
    const auto lock = lesesperre(z);
    if (z.stufen.fuer(kategorie) <= 0) return nullptr;
    const auto bekannt = z.logger.find(kategorie);
    if (bekannt != z.logger.end()) return bekannt->second.get();
  }
  const auto lock = sperre(z);
  if (z.stufen.fuer(kategorie) <= 0) return nullptr;  // switched off meanwhile
  auto& eintrag = z.logger[kategorie];
  if (!eintrag) eintrag.reset(new Logger(kategorie));
  return eintrag.get();
}

bool Logger::isEnabled(int level) const {
  Zustand& z = zustand();
  if (allesAus(z)) return false;
  const auto lock = lesesperre(z);
  const int konfiguriert = z.stufen.fuer(kategorie_);
  return konfiguriert > 0 && level >= konfiguriert;
}

void Logger::log(const std::string& zeile, int level) {
  SinkZeiger sink;
  {
    Zustand& z = zustand();
    const auto lock = lesesperre(z);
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
  veroeffentliche(z);
}

void Logger::resetLevels() {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.stufen = Stufen();
  veroeffentliche(z);
}

void Logger::setSink(Sink sink) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

class Logger::Einstellungen {
 public:
  Einstellungen(Stufen stufen, SinkZeiger sink)
      : stufen(std::move(stufen)), sink(std::move(sink)) {}
  const Stufen stufen;
  const SinkZeiger sink;
};

std::shared_ptr<const Logger::Einstellungen> Logger::getEinstellungen() {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  return std::make_shared<const Einstellungen>(z.stufen, z.sink);
}

void Logger::setEinstellungen(const std::shared_ptr<const Einstellungen>& einstellungen) {
  Zustand& z = zustand();
  const auto lock = sperre(z);
  z.stufen = einstellungen ? einstellungen->stufen : Stufen();
  z.sink = einstellungen ? einstellungen->sink : nullptr;
  veroeffentliche(z);
}

}  // namespace tools
}  // namespace tavo
