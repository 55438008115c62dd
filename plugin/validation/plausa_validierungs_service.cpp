/*
 * Puts a tax case through the character set check and then the validator, and hands out the one
 * object that does so. Findings go into the caller's result; the return value only says whether
 * there were some. The object is made on the first request and lives in a function-local static.
 */
#include "validation/plausa_validierungs_service.h"

#include <mutex>

#include "frame/ablaufverfolgung.h"
#include "validation/steuerfall_validator.h"
#include "validation/zeichensatz_pruefung.h"

namespace plausa {

namespace {

using tavo::pluginbasis::intern::Ablaufverfolgung;

const char kKategorie[] = "Brisko.PlausaValidierungsService";

// Holds the single instance; its destructor runs when the library is
// unloaded and deletes the instance through its IService.
struct Instanz {
  ~Instanz() {
    delete dienst;
    dienst = nullptr;
  }
  tavo::tavoplugin::iface::IService* dienst = nullptr;
};

}  // namespace

PlausaValidierungsService::PlausaValidierungsService()
    : logger(tavo::tools::Logger::getInstance(kKategorie)) {}

PlausaValidierungsService::~PlausaValidierungsService() = default;

int PlausaValidierungsService::validate(tavo::data::TaVoSteuerFallBase& fall,
                                        const Unterfallart& unterfallart, int,
                                        PruefErgebnis& ergebnis, const std::string&, void*) {
  Ablaufverfolgung::schreibeEintritt(logger, "TavoCheck.validate");
  // The gate returns before an exit line is written, so a refused case leaves only the entry line
  // in this trace.
  if (pruefeZeichensatz(fall, ergebnis)) return 1;
  // The qualification is needed: inside the class, plain validate would find the member function
  // and hide the free one.
  if (plausa::validate(fall, unterfallart, ergebnis)) {
    Ablaufverfolgung::schreibeAustritt(logger, "Plausa.validate erfolgreich");
    return 0;
  }
  Ablaufverfolgung::schreibeAustritt(logger, "Plausa.validate nicht erfolgreich");
  return 1;
}

int PlausaValidierungsService::getStatus(int, int, const std::string&, void*) { return 0; }

tavo::tavoplugin::iface::IService* getValidierungsService() {
  static std::once_flag einmal;
  static Instanz instanz;
  std::call_once(einmal, [] {
    instanz.dienst =
        static_cast<tavo::tavoplugin::iface::IService*>(new PlausaValidierungsService());
  });
  return instanz.dienst;
}

}  // namespace plausa
