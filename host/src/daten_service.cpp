#include "tavo/daten_service.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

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

// What a source answers, worked out once per source: the factory name of the
// first field-information extension that lists a kind with a period of a
// year, by (kind, year). Never changed once published.
struct Stand {
  FeldInfoQuelle quelle;
  std::size_t erweiterungen = 0;  // extensions of the registration when this was built
  std::map<std::pair<Unterfallart, int>, std::string> fabriken;

  // The registration received extensions since this was built.
  bool veraltet() const { return quelle.registrierung->getErweiterungen().size() != erweiterungen; }

  const std::string* fabrikFuer(const Unterfallart& unterfallart, int jahr) const {
    const auto it = fabriken.find(std::make_pair(unterfallart, jahr));
    return it == fabriken.end() ? nullptr : &it->second;
  }
};

std::shared_ptr<const Stand> baueStand(const FeldInfoQuelle& quelle) {
  auto stand = std::make_shared<Stand>();
  stand->quelle = quelle;
  stand->erweiterungen = quelle.registrierung->getErweiterungen().size();
  for (const auto& erweiterung : quelle.registrierung->getErweiterungen()) {
    const auto* feldInfo =
        dynamic_cast<const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung*>(
            erweiterung.get());
    if (feldInfo == nullptr) continue;
    for (const auto& eintrag : feldInfo->getZeitraeume()) {
      for (const Veranlagungszeitraum& registriert : eintrag.second) {
        // emplace keeps the first extension that named the kind and year
        stand->fabriken.emplace(std::make_pair(eintrag.first, registriert.getJahr()),
                                feldInfo->getServiceFactoryName());
      }
    }
  }
  return stand;
}

// The source set by the plug-in loader, and the field-information services
// already obtained from its factories. The services are long-lived singletons
// of the plug-in: asking a factory once per name is enough, and they are never
// deleted here. `generation` changes with every change of the source; callers
// compare it with the generation of their thread's cache without locking, so
// that the lock is taken only when something changed or is asked first.
struct Quelle {
  std::mutex mutex;
  std::shared_ptr<const Stand> stand;  // null: no registration
  std::atomic<unsigned long> generation{1};
  std::map<std::string, IFeldInfoDatenService*> dienste;
};

// Never destroyed: a loader living until program exit withdraws its source
// during static destruction, after a function-local object would be gone.
Quelle& quelle() {
  static Quelle* q = new Quelle;
  return *q;
}

// Each thread's answers of one generation: the service for a (kind, year),
// null for a kind and year nothing is registered for.
//
// Also the answers of isKennzahl: the field-information service answers from
// fixed tables, so the same question to the same service within one source
// has the same answer, and the validator asks it for every Kennzahl of every
// case. Keyed by the service and everything it is handed.
using KennzahlFrage =
    std::tuple<const IFeldInfoDatenService*, Unterfallart, std::string, int, int, int, int, int,
               bool, std::string>;
constexpr std::size_t kMaxKennzahlAntworten = 4096;  // per thread; then forgotten

struct Merker {
  unsigned long generation = 0;
  std::shared_ptr<const Stand> stand;
  std::map<std::pair<Unterfallart, int>, IFeldInfoDatenService*> dienste;
  std::map<KennzahlFrage, bool> kennzahlen;
};

Merker& merker() {
  thread_local Merker m;
  return m;
}

// Brings the thread's cache up to the current source. A registration that
// received extensions since its source was set counts as a new source.
// REQUIRES: q.mutex is held.
void aktualisiere(Quelle& q, Merker& m) {
  if (q.stand != nullptr && q.stand->veraltet()) {
    q.stand = baueStand(q.stand->quelle);
    q.dienste.clear();
    q.generation.fetch_add(1, std::memory_order_release);
  }
  m.stand = q.stand;
  m.generation = q.generation.load(std::memory_order_relaxed);
  m.dienste.clear();
  m.kennzahlen.clear();
}

// Answers for one data kind and period from the plug-in's field-information
// service, which outlives this object while the plug-in stays loaded.

class UfaVzDatenService : public TaVoUfaVzDatenService {
 public:
  UfaVzDatenService(const IFeldInfoDatenService& dienst, const Unterfallart& unterfallart,
                    const Veranlagungszeitraum& zeitraum, unsigned long generation)
      : dienst_(dienst), unterfallart_(unterfallart), zeitraum_(zeitraum), generation_(generation) {}

  bool getKennzahlMetaInformation(const FeldSchluessel& key,
                                  tavo::data::KennzahlMetaInformation& out) const override {
    try {
      return dienst_.getKennzahlMetaInformation(unterfallart_, zeitraum_, key, out);
    } catch (const std::logic_error&) {
      return false;  // a year the service does not support
    }
  }

  bool isKennzahl(const std::string& name) const override {
    // The calling thread's answers, while they belong to this object's source.
    Merker& m = merker();
    const bool merkbar = m.generation == generation_ &&
                         quelle().generation.load(std::memory_order_acquire) == generation_;
    if (!merkbar) return frageKennzahl(name);
    KennzahlFrage frage(&dienst_, unterfallart_, zeitraum_.getWert(), zeitraum_.getArt(),
                        zeitraum_.getJahr(), zeitraum_.getMonat(), zeitraum_.getTag(),
                        zeitraum_.getQuartal(), zeitraum_.isUngueltig(), name);
    const auto gemerkt = m.kennzahlen.find(frage);
    if (gemerkt != m.kennzahlen.end()) return gemerkt->second;
    const bool antwort = frageKennzahl(name);
    if (m.kennzahlen.size() >= kMaxKennzahlAntworten) m.kennzahlen.clear();
    m.kennzahlen.emplace(std::move(frage), antwort);
    return antwort;
  }

 private:
  // On a form of the kind, and its meta information carries a Kennzahl text.
  bool frageKennzahl(const std::string& name) const {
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

  const IFeldInfoDatenService& dienst_;
  Unterfallart unterfallart_;
  Veranlagungszeitraum zeitraum_;
  unsigned long generation_;  // of the source the service came from
};

}  // namespace

void setzeFeldInfoQuelle(const FeldInfoQuelle& neu) {
  std::shared_ptr<const Stand> stand = neu.registrierung == nullptr ? nullptr : baueStand(neu);
  std::shared_ptr<const Stand> alt;
  Quelle& q = quelle();
  std::lock_guard<std::mutex> sperre(q.mutex);
  alt = std::move(q.stand);  // released after the lock
  q.stand = std::move(stand);
  q.dienste.clear();
  q.generation.fetch_add(1, std::memory_order_release);
}

TaVoUfaVzDatenService* getUfaVzDatenService(const Unterfallart& unterfallart,
                                            const Veranlagungszeitraum& zeitraum) {
  Quelle& q = quelle();
  Merker& m = merker();
  if (m.generation != q.generation.load(std::memory_order_acquire) ||
      (m.stand != nullptr && m.stand->veraltet())) {
    std::lock_guard<std::mutex> sperre(q.mutex);
    aktualisiere(q, m);
  }
  if (m.stand == nullptr) return nullptr;
  const auto schluessel = std::make_pair(unterfallart, zeitraum.getJahr());
  const auto gemerkt = m.dienste.find(schluessel);
  if (gemerkt != m.dienste.end()) {
    if (gemerkt->second == nullptr) return nullptr;
    return new UfaVzDatenService(*gemerkt->second, unterfallart, zeitraum, m.generation);
  }

  const std::string* fabrikName = m.stand->fabrikFuer(unterfallart, zeitraum.getJahr());
  if (fabrikName == nullptr) {
    m.dienste.emplace(schluessel, nullptr);
    return nullptr;
  }
  IFeldInfoDatenService* dienst = nullptr;
  {
    std::lock_guard<std::mutex> sperre(q.mutex);
    if (q.generation.load(std::memory_order_relaxed) == m.generation) {
      const auto bekannt = q.dienste.find(*fabrikName);
      if (bekannt != q.dienste.end()) dienst = bekannt->second;
    }
  }
  if (dienst == nullptr) {
    if (!m.stand->quelle.fabrik) return nullptr;
    // The factory runs outside the lock: it may take a while the first time
    // (the service builds its tables) and must not block other callers.
    dienst = dynamic_cast<IFeldInfoDatenService*>(m.stand->quelle.fabrik(*fabrikName));
    if (dienst == nullptr) return nullptr;  // asked again next time
    std::lock_guard<std::mutex> sperre(q.mutex);
    if (q.generation.load(std::memory_order_relaxed) == m.generation) {
      q.dienste.emplace(*fabrikName, dienst);
    }
  }
  m.dienste.emplace(schluessel, dienst);
  return new UfaVzDatenService(*dienst, unterfallart, zeitraum, m.generation);
}

}  // namespace service
}  // namespace tavo
