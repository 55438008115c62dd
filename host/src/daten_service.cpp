#include "tavo/daten_service.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "tavo/erweiterung.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/service.h"
#include "tavo/tavo_plugin.h"

namespace tavo {
namespace service {

using tavo::tavoplugin::iface::IFeldInfoDatenService;
using tavo::tavoplugin::iface::IService;

TaVoUfaVzDatenService::~TaVoUfaVzDatenService() = default;

namespace {

// The source set by the plug-in loader, and the field-information services
// already obtained from its factories. The services are long-lived singletons
// of the plug-in: asking a factory once per name is enough, and they are never
// deleted here. `stand` counts the changes of the source, so that a service
// obtained outside the lock is cached only if the source is still the same.
struct Quelle {
  std::mutex mutex;
  FeldInfoQuelle quelle;
  unsigned long stand = 0;
  std::map<std::string, IFeldInfoDatenService*> dienste;
};

// Never destroyed: a loader living until program exit withdraws its source
// during static destruction, after a function-local object would be gone.
Quelle& quelle() {
  static Quelle* q = new Quelle;
  return *q;
}

// Answers for one data kind and period from the plug-in's field-information
// service, which outlives this object while the plug-in stays loaded.
class UfaVzDatenService : public TaVoUfaVzDatenService {
 public:
  UfaVzDatenService(const IFeldInfoDatenService& dienst, const Unterfallart& unterfallart,
                    const Veranlagungszeitraum& zeitraum)
      : dienst_(dienst), unterfallart_(unterfallart), zeitraum_(zeitraum) {}

  bool getKennzahlMetaInformation(const FeldSchluessel& key,
                                  tavo::data::KennzahlMetaInformation& out) const override {
    try {
      return dienst_.getKennzahlMetaInformation(unterfallart_, zeitraum_, key, out);
    } catch (const std::logic_error&) {
      return false;  // a year the service does not support
    }
  }

  bool isKennzahl(const std::string& name) const override {
    try {
      if (!dienst_.hatVordruck(unterfallart_, zeitraum_, name)) return false;
      tavo::data::KennzahlMetaInformation info;
      if (!dienst_.getKennzahlMetaInformation(unterfallart_, zeitraum_,
                                              FeldSchluessel(0, name, 1, 1), info)) {
        return false;
      }
      return !info.getKennzahl().empty();
    } catch (const std::logic_error&) {
      return false;
    }
  }

 private:
  const IFeldInfoDatenService& dienst_;
  Unterfallart unterfallart_;
  Veranlagungszeitraum zeitraum_;
};

// The factory name of the first field-information extension that lists the
// kind with a period of the same year; empty when there is none.
std::string findeFabrik(const tavo::tavoplugin::TavoPlugin& registrierung,
                        const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum) {
  for (const auto& erweiterung : registrierung.getErweiterungen()) {
    const auto* feldInfo =
        dynamic_cast<const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung*>(
            erweiterung.get());
    if (feldInfo == nullptr) continue;
    const auto eintrag = feldInfo->getZeitraeume().find(unterfallart);
    if (eintrag == feldInfo->getZeitraeume().end()) continue;
    for (const Veranlagungszeitraum& registriert : eintrag->second) {
      if (registriert.getJahr() == zeitraum.getJahr()) {
        return feldInfo->getServiceFactoryName();
      }
    }
  }
  return std::string();
}

}  // namespace

void setzeFeldInfoQuelle(const FeldInfoQuelle& neu) {
  Quelle& q = quelle();
  std::lock_guard<std::mutex> sperre(q.mutex);
  q.quelle = neu;
  q.dienste.clear();
  ++q.stand;
}

TaVoUfaVzDatenService* getUfaVzDatenService(const Unterfallart& unterfallart,
                                            const Veranlagungszeitraum& zeitraum) {
  Quelle& q = quelle();
  std::function<IService*(const std::string&)> fabrik;
  std::string fabrikName;
  unsigned long stand = 0;
  {
    std::lock_guard<std::mutex> sperre(q.mutex);
    if (q.quelle.registrierung == nullptr) return nullptr;
    fabrikName = findeFabrik(*q.quelle.registrierung, unterfallart, zeitraum);
    if (fabrikName.empty()) return nullptr;
    const auto bekannt = q.dienste.find(fabrikName);
    if (bekannt != q.dienste.end()) {
      return new UfaVzDatenService(*bekannt->second, unterfallart, zeitraum);
    }
    if (!q.quelle.fabrik) return nullptr;
    fabrik = q.quelle.fabrik;
    stand = q.stand;
  }
  // The factory runs outside the lock: it may take a while the first time
  // (the service builds its tables) and must not block other callers.
  IFeldInfoDatenService* dienst = dynamic_cast<IFeldInfoDatenService*>(fabrik(fabrikName));
  if (dienst == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> sperre(q.mutex);
    if (q.stand == stand) q.dienste.emplace(fabrikName, dienst);
  }
  return new UfaVzDatenService(*dienst, unterfallart, zeitraum);
}

}  // namespace service
}  // namespace tavo
