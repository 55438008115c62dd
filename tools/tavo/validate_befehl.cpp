// tavo validate: reads the case files one case at a time, validates the cases
// on a number of threads through the plug-in's validation service and writes
// the results in input order.

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abbruch.h"
#include "ausgabe.h"
#include "befehle.h"
#include "eingaben.h"
#include "fall_ausgabe.h"
#include "fortschritt.h"
#include "geordnete_arbeit.h"
#include "plugin_zugang.h"
#include "prozessoren.h"
#include "tavo/fall_leser.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/zeichensatz.h"
#include "validate_optionen.h"

namespace tavo {
namespace cli {

using tavo::host::FallEintrag;
using tavo::tavoplugin::iface::IValidierungsService;

namespace {

// Cases go to the threads in batches, so that handing one over costs little
// beside its validation. Batches in flight per thread: enough to keep every
// thread busy while the reader and the writer take their turns, few enough to
// keep memory small. Input that fits into one batch is validated without
// starting any thread.
constexpr std::size_t kFaelleJeCharge = 64;
constexpr std::size_t kChargenJeThread = 2;

// One entry of a case file on its way through the run.
struct Posten {
  const std::string* datei = nullptr;
  FallEintrag eintrag;
  IValidierungsService* service = nullptr;  // set for a case to validate
  const FormularAufbau* aufbau = nullptr;   // the form's layout, for labels; may be null
  std::string eingabeFehler;                // set for an input error found before validation

  // Filled by the work.
  enum class Ergebnis { kBestanden, kBefunde, kEingabeFehler, kKeins } ergebnis = Ergebnis::kKeins;
  std::string ausgabe;  // for standard output
  std::string meldung;  // for standard error
  Bilanz befunde;       // the findings, counted
};

struct Charge {
  std::vector<Posten> posten;
};

class Pruefung {
 public:
  Pruefung(const tavo::host::PluginLoader& plugin, const ValidateOptionen& o)
      : plugin_(plugin), json_(o.json), mitFeldern_(o.mitFeldern), statistik_(o.statistik) {
    textArt_.bestandene = o.bestandene;
    textArt_.mitFeldern = o.mitFeldern;
    textArt_.farbe = istFarbig(o);
  }

  // The layout of the form of a kind and period, for labels; null where the
  // plug-in has no template for it. Main thread only.
  const FormularAufbau* findeAufbau(int unterfallart, const Veranlagungszeitraum& zeitraum) {
    const auto schluessel = std::make_pair(unterfallart, zeitraum.getWert());
    auto it = aufbauten_.find(schluessel);
    if (it == aufbauten_.end()) {
      std::unique_ptr<FormularAufbau> aufbau(new FormularAufbau);
      std::string fehler;
      if (!FormularAufbau::hole(plugin_, unterfallart, zeitraum, aufbau.get(), &fehler)) {
        aufbau.reset();
      }
      it = aufbauten_.emplace(schluessel, std::move(aufbau)).first;
    }
    return it->second.get();
  }

  // Where the cases of a kind and year go; null, with the reason in `fehler`,
  // when no validation service is registered for them. Main thread only.
  IValidierungsService* findeService(int unterfallart, int jahr, std::string* fehler) {
    const std::pair<int, int> schluessel(unterfallart, jahr);
    const auto it = ziele_.find(schluessel);
    if (it != ziele_.end()) {
      if (it->second.service == nullptr) *fehler = it->second.fehler;
      return it->second.service;
    }
    IValidierungsService* service = nullptr;
    std::string text;
    const std::string fabrik =
        findeValidierungsFabrik(plugin_.getRegistrierung(), unterfallart, jahr);
    if (fabrik.empty()) {
      pruefeArtUndJahr(plugin_.getRegistrierung(), Dienst::kValidierung, unterfallart, jahr, &text);
    } else {
      std::string grund;
      tavo::tavoplugin::iface::IService* s = plugin_.erzeugeService(fabrik, &grund);
      service = dynamic_cast<IValidierungsService*>(s);
      if (s != nullptr && service == nullptr) grund = "'" + fabrik + "' gave no validation service";
      if (service == nullptr) text = "the validation service cannot be obtained: " + grund;
    }
    ziele_[schluessel] = Ziel{service, text};
    *fehler = text;
    return service;
  }

  // Runs on a worker: validates and formats, then lets the case go.
  void arbeite(Posten& p) const {
    FallEintrag& e = p.eintrag;
    if (p.service == nullptr) {
      const std::string text = p.eingabeFehler.empty() ? e.fehler : p.eingabeFehler;
      const long zeile = p.eingabeFehler.empty() ? e.fehlerZeile : e.zeile;
      meldeEingabeFehler(p, e.nummer, zeile, text);
      return;
    }
    PruefErgebnis befunde;
    befunde.setSteuerFall(*e.fall);
    int ergebnis = 0;
    try {
      ergebnis = p.service->validate(*e.fall, e.fall->getUnterfallart(), 0, befunde, std::string(),
                                     nullptr);
    } catch (const std::exception& ex) {
      meldeEingabeFehler(p, e.nummer, e.zeile,
                         "the validation failed: " + tavo::host::latin9ToUtf8(ex.what()));
      e.fall.reset();
      return;
    } catch (...) {
      meldeEingabeFehler(p, e.nummer, e.zeile, "the validation failed with an unknown exception");
      e.fall.reset();
      return;
    }
    p.ergebnis = ergebnis == 0 && !befunde.hatFehler() ? Posten::Ergebnis::kBestanden
                                                       : Posten::Ergebnis::kBefunde;
    p.ausgabe = json_ ? formatiereFallJson(*p.datei, e, ergebnis, befunde, mitFeldern_, p.aufbau)
                      : formatiereFallText(*p.datei, e, ergebnis, befunde, textArt_, p.aufbau);
    zaehleBefunde(befunde, &p.befunde);
    e.fall.reset();
  }

  // Runs in input order: writes and counts.
  void gibWeiter(Posten& p) {
    if (!p.ausgabe.empty()) {
      fortschritt_.loescheFuerAusgabe();
      schreibeAus(p.ausgabe);
    }
    if (!p.meldung.empty()) {
      fortschritt_.loesche();
      meldeFehler(p.meldung);
    }
    switch (p.ergebnis) {
      case Posten::Ergebnis::kBestanden:
        ++bilanz_.geprueft;
        ++bilanz_.bestanden;
        break;
      case Posten::Ergebnis::kBefunde:
        ++bilanz_.geprueft;
        ++bilanz_.mitBefunden;
        bilanz_.befunde += p.befunde.befunde;
        if (statistik_) {
          for (const auto& paar : p.befunde.jeSchluessel) bilanz_.jeSchluessel[paar.first] += paar.second;
        }
        break;
      case Posten::Ergebnis::kEingabeFehler:
        ++bilanz_.eingabeFehler;
        break;
      case Posten::Ergebnis::kKeins:
        break;
    }
    fortschritt_.melde(bilanz_.geprueft, *p.datei);
  }

  Bilanz& bilanz() { return bilanz_; }
  Fortschritt& fortschritt() { return fortschritt_; }

 private:
  void meldeEingabeFehler(Posten& p, int nummer, long zeile, const std::string& text) const {
    p.ergebnis = Posten::Ergebnis::kEingabeFehler;
    p.meldung = formatiereFehlerMeldung(*p.datei, nummer, zeile, text);
    if (json_) p.ausgabe = formatiereFehlerJson(*p.datei, nummer, zeile, text);
  }

  const tavo::host::PluginLoader& plugin_;
  const bool json_;
  const bool mitFeldern_;
  const bool statistik_;
  TextArt textArt_;
  std::map<std::pair<int, std::string>, std::unique_ptr<FormularAufbau>> aufbauten_;
  // Per kind and year: the service, or null and why there is none.
  struct Ziel {
    IValidierungsService* service;
    std::string fehler;
  };
  std::map<std::pair<int, int>, Ziel> ziele_;
  Bilanz bilanz_;
  Fortschritt fortschritt_;
};

}  // namespace

int befehlValidate(const ValidateOptionen& o, const tavo::host::PluginLoader& plugin) {
  const long jobs = o.jobs > 0 ? o.jobs : getNutzbareProzessoren();
  std::string fehler;
  if (!bereiteAusgabe(o, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  fangeAbbruchAb();
  const std::vector<Eingabe> eingaben = sammleEingaben(o.dateien, o.stdinName);

  Pruefung pruefung(plugin, o);
  const auto arbeiteCharge = [&pruefung](Charge& c) {
    for (Posten& p : c.posten) pruefung.arbeite(p);
  };
  const auto gibChargeWeiter = [&pruefung](Charge& c) {
    for (Posten& p : c.posten) pruefung.gibWeiter(p);
  };
  // Made when a second batch begins.
  std::unique_ptr<GeordneteArbeit<Charge>> arbeit;
  std::unique_ptr<Charge> charge(new Charge);
  charge->posten.reserve(kFaelleJeCharge);

  for (const Eingabe& eingabe : eingaben) {
    if (istAbgebrochen()) break;
    const std::string& datei = eingabe.name;
    if (!eingabe.fehler.empty()) {
      charge->posten.emplace_back();
      Posten& p = charge->posten.back();
      p.datei = &datei;
      p.eintrag.art = FallEintrag::Art::kDateiFehler;
      p.eingabeFehler = eingabe.fehler;
      continue;
    }
    ++pruefung.bilanz().dateien;
    tavo::host::FallLeser leser(eingabe.pfad);
    while (!istAbgebrochen()) {
      if (charge->posten.size() == kFaelleJeCharge) {
        if (arbeit == nullptr) {
          arbeit.reset(new GeordneteArbeit<Charge>(static_cast<int>(jobs),
                                                   kChargenJeThread * static_cast<std::size_t>(jobs),
                                                   arbeiteCharge, gibChargeWeiter));
        }
        arbeit->gib(std::move(charge));
        charge.reset(new Charge);
        charge->posten.reserve(kFaelleJeCharge);
      }
      charge->posten.emplace_back();
      Posten* p = &charge->posten.back();
      if (!leser.naechster(&p->eintrag)) {
        charge->posten.pop_back();
        break;
      }
      p->datei = &datei;
      FallEintrag& e = p->eintrag;
      if (e.art == FallEintrag::Art::kFall && e.fall != nullptr) {
        const int ufa = e.fall->getUnterfallart().getCode();
        const int jahr = e.fall->getVeranlagungszeitraum().getJahr();
        p->service = pruefung.findeService(ufa, jahr, &p->eingabeFehler);
        if (p->service == nullptr) e.fall.reset();
        if (p->service != nullptr) {
          p->aufbau = pruefung.findeAufbau(ufa, e.fall->getVeranlagungszeitraum());
        }
      }
      if (e.art != FallEintrag::Art::kFall) e.nummer = 0;
    }
  }
  if (arbeit != nullptr) {
    if (!charge->posten.empty()) arbeit->gib(std::move(charge));
    arbeit->beende();
  } else {
    arbeiteCharge(*charge);
    gibChargeWeiter(*charge);
  }
  pruefung.fortschritt().loesche();
  return beendeLauf(o, pruefung.bilanz(), istAbgebrochen());
}

}  // namespace cli
}  // namespace tavo
