// tavo validate: reads the case files one case at a time, validates the cases
// on a number of threads through the plug-in's validation service and writes
// the results in input order.

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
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
#include "tavo/rechnung/nachrechnung.h"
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

class Pruefung {
 public:
  Pruefung(const tavo::host::PluginLoader& plugin, const ValidateOptionen& o)
      : plugin_(plugin),
        json_(o.json),
        mitFeldern_(o.mitFeldern),
        statistik_(o.statistik),
        nachrechnung_(o.nachrechnung) {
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
    return dienste_.finde(unterfallart, jahr, fehler);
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
    int ergebnis = 0;
    std::string fehler;
    if (!validiereFall(p.service, *e.fall, &befunde, &ergebnis, &fehler)) {
      meldeEingabeFehler(p, e.nummer, e.zeile, fehler);
      e.fall.reset();
      return;
    }
    // The host's arithmetic findings count for the status but leave the
    // plug-in's result as it is.
    std::optional<tavo::rechnung::Nachrechnung> n;
    if (nachrechnung_) n = tavo::rechnung::rechne(*e.fall, &befunde.getFehler());
    const tavo::rechnung::Nachrechnung* nr = n ? &*n : nullptr;
    const bool hostBefunde = nr != nullptr && !nr->befunde.empty();
    p.ergebnis = ergebnis == 0 && !befunde.hatFehler() && !hostBefunde
                     ? Posten::Ergebnis::kBestanden
                     : Posten::Ergebnis::kBefunde;
    p.ausgabe = json_ ? formatiereFallJson(*p.datei, e, ergebnis, befunde, mitFeldern_, p.aufbau, nr)
                      : formatiereFallText(*p.datei, e, ergebnis, befunde, textArt_, p.aufbau, nr);
    zaehleBefunde(befunde, nr, &p.befunde);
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
  const bool nachrechnung_;  // --arithmetic
  TextArt textArt_;
  std::map<std::pair<int, std::string>, std::unique_ptr<FormularAufbau>> aufbauten_;
  // Per kind and year: the service, or null and why there is none.
  ValidierungsDienste dienste_{plugin_};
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
  Chargen<Posten> chargen(
      kFaelleJeCharge, static_cast<int>(jobs), kChargenJeThread * static_cast<std::size_t>(jobs),
      [&pruefung](Posten& p) { pruefung.arbeite(p); },
      [&pruefung](Posten& p) { pruefung.gibWeiter(p); });

  for (const Eingabe& eingabe : eingaben) {
    if (istAbgebrochen()) break;
    const std::string& datei = eingabe.name;
    if (!eingabe.fehler.empty()) {
      Posten& p = chargen.neu();
      p.datei = &datei;
      p.eintrag.art = FallEintrag::Art::kDateiFehler;
      p.eingabeFehler = eingabe.fehler;
      continue;
    }
    ++pruefung.bilanz().dateien;
    tavo::host::FallLeser leser(eingabe.pfad);
    while (!istAbgebrochen()) {
      Posten* p = &chargen.neu();
      if (!leser.naechster(&p->eintrag)) {
        chargen.zurueck();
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
  chargen.beende();
  pruefung.fortschritt().loesche();
  return beendeLauf(o, pruefung.bilanz(), istAbgebrochen());
}

}  // namespace cli
}  // namespace tavo
