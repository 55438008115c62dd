#include "tavo/daten_service.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tavo/erweiterung.h"
#include "tavo/feld_format.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/service.h"
#include "tavo/logger.h"
#include "tavo/tavo_plugin.h"

namespace tavo {
namespace service {

using tavo::tavoplugin::iface::IFeldFormat;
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

// The same (kind, period) as the data service's own Veranlagungszeitraum,
// every member of it included, with the service that answers it.
using KontextSchluessel = std::tuple<const IFeldInfoDatenService*, Unterfallart, std::string, int,
                                     int, int, int, int, bool>;

KontextSchluessel kontextSchluessel(const IFeldInfoDatenService* dienst,
                                    const Unterfallart& unterfallart,
                                    const Veranlagungszeitraum& zeitraum) {
  return KontextSchluessel(dienst, unterfallart, zeitraum.getWert(), zeitraum.getArt(),
                           zeitraum.getJahr(), zeitraum.getMonat(), zeitraum.getTag(),
                           zeitraum.getQuartal(), zeitraum.isUngueltig());
}

// What one thread learned from one field-information service for one kind
// and period. The service answers from fixed tables, so the same question
// within one source has the same answer, and the validator asks both
// questions for every Kennzahl of every case. Used by its thread only.
struct Antworten {
  // The answer of getKennzahlMetaInformation for one key.
  struct Meta {
    int index;
    int nr1;
    int nr2;
    bool gefunden;
    // Whether the answer can be replayed: the service set every member of
    // its target (but the format and the form's name, which it may leave
    // alone), or left the target untouched when it answered false.
    bool wiederholbar;
    bool setztFormat;        // the service replaced the target's format
    bool setztVordruckName;  // and the form's name
    tavo::data::KennzahlMetaInformation info;
  };

  std::unordered_map<std::string, bool> kennzahlen;
  std::unordered_map<std::string, std::vector<Meta>> meta;  // by field name
  std::size_t metaAnzahl = 0;
};
constexpr std::size_t kMaxAntworten = 4096;  // per thread and service; then forgotten
constexpr std::size_t kMaxKontexte = 256;    // per thread; then forgotten

struct Merker {
  unsigned long generation = 0;
  std::shared_ptr<const Stand> stand;
  std::map<std::pair<Unterfallart, int>, IFeldInfoDatenService*> dienste;
  std::map<KontextSchluessel, std::shared_ptr<Antworten>> kontexte;
  // The entry of `kontexte` asked for last, or null: the cases of a file
  // mostly share their kind and period, and find it without a key built.
  std::pair<const KontextSchluessel, std::shared_ptr<Antworten>>* letzterKontext = nullptr;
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
  m.kontexte.clear();
  m.letzterKontext = nullptr;
}

// `schluessel` is that of `dienst` for the kind and period.
bool istKontext(const KontextSchluessel& schluessel, const IFeldInfoDatenService* dienst,
                const Unterfallart& unterfallart, const Veranlagungszeitraum& zeitraum) {
  return std::get<0>(schluessel) == dienst && std::get<1>(schluessel) == unterfallart &&
         std::get<2>(schluessel) == zeitraum.getWert() &&
         std::get<3>(schluessel) == zeitraum.getArt() &&
         std::get<4>(schluessel) == zeitraum.getJahr() &&
         std::get<5>(schluessel) == zeitraum.getMonat() &&
         std::get<6>(schluessel) == zeitraum.getTag() &&
         std::get<7>(schluessel) == zeitraum.getQuartal() &&
         std::get<8>(schluessel) == zeitraum.isUngueltig();
}

// The calling thread's answers of `dienst` for the kind and period.
std::shared_ptr<Antworten> antwortenFuer(Merker& m, const IFeldInfoDatenService* dienst,
                                         const Unterfallart& unterfallart,
                                         const Veranlagungszeitraum& zeitraum) {
  if (m.letzterKontext != nullptr &&
      istKontext(m.letzterKontext->first, dienst, unterfallart, zeitraum)) {
    return m.letzterKontext->second;
  }
  KontextSchluessel schluessel = kontextSchluessel(dienst, unterfallart, zeitraum);
  auto gemerkt = m.kontexte.find(schluessel);
  if (gemerkt == m.kontexte.end()) {
    if (m.kontexte.size() >= kMaxKontexte) m.kontexte.clear();  // holders keep theirs
    gemerkt = m.kontexte.emplace(std::move(schluessel), std::make_shared<Antworten>()).first;
  }
  m.letzterKontext = &*gemerkt;
  return gemerkt->second;
}

// Every member but the format and the form's name.
bool gleicheWerte(const tavo::data::KennzahlMetaInformation& a,
                  const tavo::data::KennzahlMetaInformation& b) {
  const Veranlagungszeitraum& za = a.getVeranlagungszeitraum();
  const Veranlagungszeitraum& zb = b.getVeranlagungszeitraum();
  return a.getFeldName() == b.getFeldName() && za.getWert() == zb.getWert() &&
         za.getArt() == zb.getArt() && za.getJahr() == zb.getJahr() &&
         za.getMonat() == zb.getMonat() && za.getTag() == zb.getTag() &&
         za.getQuartal() == zb.getQuartal() && za.isUngueltig() == zb.isUngueltig() &&
         a.getSonderDruck() == b.getSonderDruck() && a.getSachbereich() == b.getSachbereich() &&
         a.getUntersachbereich() == b.getUntersachbereich() && a.getKennzahl() == b.getKennzahl() &&
         a.getZeilenindex() == b.getZeilenindex() && a.getHatFuehrende0() == b.getHatFuehrende0() &&
         a.getLfdNrVordruck() == b.getLfdNrVordruck() && a.getMaxLaenge() == b.getMaxLaenge() &&
         a.getMaxMZI() == b.getMaxMZI() && a.getEingefKZ() == b.getEingefKZ();
}

// A target whose every member differs from a default-built one.
tavo::data::KennzahlMetaInformation markierteVorlage(
    const boost::shared_ptr<const IFeldFormat>& format) {
  tavo::data::KennzahlMetaInformation m;
  const std::string marke(1, '\x01');
  m.setFeldName(marke);
  m.setVeranlagungszeitraum(Veranlagungszeitraum(1901, "YYYY"));
  m.setSonderDruck(marke);
  m.setSachbereich(marke);
  m.setUntersachbereich(marke);
  m.setKennzahl(marke);
  m.setZeilenindex(-7);
  m.setHatFuehrende0(true);
  m.setLfdNrVordruck(7777);
  m.setMaxLaenge(-7);
  m.setMaxMZI(-7);
  m.setEingefKZ(-7);
  m.setVordruckName(marke);
  m.setFormat(format);
  return m;
}

// Answers for one data kind and period from the plug-in's field-information
// service, which outlives this object while the plug-in stays loaded.

class UfaVzDatenService : public TaVoUfaVzDatenService {
 public:
  UfaVzDatenService(const IFeldInfoDatenService& dienst, const Unterfallart& unterfallart,
                    const Veranlagungszeitraum& zeitraum, Merker& m)
      : dienst_(dienst),
        unterfallart_(unterfallart),
        zeitraum_(zeitraum),
        generation_(m.generation),
        besitzer_(&m),
        antworten_(antwortenFuer(m, &dienst, unterfallart, zeitraum)) {}

  bool getKennzahlMetaInformation(const FeldSchluessel& key,
                                  tavo::data::KennzahlMetaInformation& out) const override {
    // While tracing, the service is asked every time, so that the trace shows
    // every look-up of the plug-in.
    Antworten* antworten = tavo::tools::Logger::alleAus() ? gemerkt() : nullptr;
    if (antworten == nullptr) return frageMeta(key, out);
    std::vector<Antworten::Meta>* zumNamen = nullptr;
    const auto eintrag = antworten->meta.find(key.name);
    if (eintrag != antworten->meta.end()) {
      zumNamen = &eintrag->second;
      for (const Antworten::Meta& a : *zumNamen) {
        if (a.index != key.index || a.nr1 != key.nr1 || a.nr2 != key.nr2) continue;
        if (!a.wiederholbar) return frageMeta(key, out);
        if (!a.gefunden) return false;
        if (a.setztFormat && a.setztVordruckName) {
          out = a.info;
          return true;
        }
        // What the service leaves alone stays the target's own.
        const boost::shared_ptr<const IFeldFormat> format = out.getFormat();
        const std::string vordruckName =
            a.setztVordruckName ? std::string() : out.getVordruckName();
        out = a.info;
        if (!a.setztFormat) out.setFormat(format);
        if (!a.setztVordruckName) out.setVordruckName(vordruckName);
        return true;
      }
    }
    Antworten::Meta a = lerneMeta(key);
    const bool antwort = frageMeta(key, out);
    if (antworten->metaAnzahl >= kMaxAntworten) {
      antworten->meta.clear();
      antworten->metaAnzahl = 0;
      zumNamen = nullptr;
    }
    if (zumNamen == nullptr) zumNamen = &antworten->meta[key.name];
    zumNamen->push_back(std::move(a));
    ++antworten->metaAnzahl;
    return antwort;
  }

  bool isKennzahl(const std::string& name) const override {
    Antworten* antworten = gemerkt();
    if (antworten == nullptr) return frageKennzahl(name);
    const auto gemerkteAntwort = antworten->kennzahlen.find(name);
    if (gemerkteAntwort != antworten->kennzahlen.end()) return gemerkteAntwort->second;
    const bool antwort = frageKennzahl(name);
    if (antworten->kennzahlen.size() >= kMaxAntworten) antworten->kennzahlen.clear();
    antworten->kennzahlen.emplace(name, antwort);
    return antwort;
  }

 private:
  // The remembered answers, when called on the thread that made this object
  // and its source is still the current one.
  Antworten* gemerkt() const {
    if (&merker() != besitzer_ ||
        quelle().generation.load(std::memory_order_acquire) != generation_) {
      return nullptr;
    }
    return antworten_.get();
  }

  bool frageMeta(const FeldSchluessel& key, tavo::data::KennzahlMetaInformation& out) const {
    try {
      return dienst_.getKennzahlMetaInformation(unterfallart_, zeitraum_, key, out);
    } catch (const std::logic_error&) {
      return false;  // a year the service does not support
    }
  }

  // Asks the service with a default-built and a marked target: when both
  // come back alike (or untouched on false), the answer does not depend on
  // what the target held before and can be replayed.
  Antworten::Meta lerneMeta(const FeldSchluessel& key) const {
    Antworten::Meta a{key.index, key.nr1, key.nr2, false, false, false, false, {}};
    static const boost::shared_ptr<const IFeldFormat> ohneFormat;
    tavo::data::KennzahlMetaInformation leer;
    a.gefunden = frageMeta(key, leer);
    // A format object of the caller that only the service could replace.
    static const boost::shared_ptr<const IFeldFormat> marke(
        new tavo::tavobasis::FeldFormatString(1, std::string(1, '\x01'), 'X'));
    tavo::data::KennzahlMetaInformation markiert = markierteVorlage(marke);
    const tavo::data::KennzahlMetaInformation unveraendert = markiert;
    const bool auchMarkiert = frageMeta(key, markiert);
    if (auchMarkiert != a.gefunden) return a;
    if (!a.gefunden) {
      a.wiederholbar = gleicheWerte(markiert, unveraendert) &&
                       gleicheWerte(leer, tavo::data::KennzahlMetaInformation()) &&
                       markiert.getFormat() == marke && leer.getFormat() == ohneFormat &&
                       markiert.getVordruckName() == unveraendert.getVordruckName() &&
                       leer.getVordruckName().empty();
      return a;
    }
    a.setztFormat = markiert.getFormat() != marke;
    a.setztVordruckName = markiert.getVordruckName() != unveraendert.getVordruckName();
    a.wiederholbar = gleicheWerte(leer, markiert) &&
                     (a.setztFormat ? leer.getFormat() != nullptr : leer.getFormat() == nullptr) &&
                     (a.setztVordruckName ? leer.getVordruckName() == markiert.getVordruckName()
                                          : leer.getVordruckName().empty());
    a.info = std::move(leer);
    return a;
  }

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
  const Merker* besitzer_;    // of the thread that made this object
  std::shared_ptr<Antworten> antworten_;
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
    return new UfaVzDatenService(*gemerkt->second, unterfallart, zeitraum, m);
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
  return new UfaVzDatenService(*dienst, unterfallart, zeitraum, m);
}

}  // namespace service
}  // namespace tavo
