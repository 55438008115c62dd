// tavo validate: pre-scans the case files on the main thread into pieces of
// whole cases; the pieces are read and their cases validated on a number of
// threads through the plug-in's validation service; the results are written
// in input order.

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "fall_ausgabe.h"
#include "fortschritt.h"
#include "geordnete_arbeit.h"
#include "plugin_zugang.h"
#include "prozessoren.h"
#include "tavo/fall_leser.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::FallEintrag;
using tavo::host::FallStueck;
using tavo::tavoplugin::iface::IValidierungsService;

namespace {

// Pieces go to the threads, so that handing one over costs little beside its
// reading and validation. Pieces in flight per thread: enough to keep every
// thread busy while the pre-scan and the writer take their turns. Memory is
// bounded by the bytes in flight: a piece counts kFaktor times its bytes (its
// text, the parser's copy, the cases and the formatted results), and the
// pre-scan waits while more than kMaxBytesUnterwegs are on their way,
// whatever --jobs is. A file of one piece is validated without starting any
// thread.
constexpr std::size_t kChargenJeThread = 4;
constexpr std::size_t kFaktor = 4;
constexpr std::size_t kMaxBytesUnterwegs = 64UL * 1024 * 1024;
constexpr std::size_t kGrossesStueck = 4UL * 1024 * 1024;
constexpr long kMaxJobs = 256;

// One entry of a case file on its way through the run.
struct Posten {
  const std::string* datei = nullptr;
  FallEintrag eintrag;
  IValidierungsService* service = nullptr;  // set for a case to validate
  std::string eingabeFehler;                // set for an input error found before validation

  // Filled by the work.
  enum class Ergebnis { kBestanden, kBefunde, kEingabeFehler, kKeins } ergebnis = Ergebnis::kKeins;
  std::string ausgabe;  // for standard output
  std::string meldung;  // for standard error
};

// A piece of a file and what became of its entries.
struct Charge {
  const std::string* datei = nullptr;
  FallStueck stueck;
  bool letzte = false;  // the file's last piece
  long faelle = 0;      // cases the pre-scan found in it
  std::vector<Posten> posten;
};

class Pruefung {
 public:
  Pruefung(const tavo::host::PluginLoader& plugin, bool json, bool mitFeldern)
      : plugin_(plugin), json_(json), mitFeldern_(mitFeldern) {}

  // Where the cases of a kind and year go; null, with the reason in `fehler`,
  // when no validation service is registered for them. Any thread.
  IValidierungsService* findeService(int unterfallart, int jahr, std::string* fehler) {
    std::lock_guard<std::mutex> lock(zieleMutex_);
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
      text = "no validation service is registered for Unterfallart " +
             std::to_string(unterfallart) + " and year " + std::to_string(jahr);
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

  // Runs on a worker: reads the piece, validates and formats its cases.
  void arbeite(Charge& c) {
    std::vector<FallEintrag> eintraege;
    c.stueck.lese(&eintraege);
    c.faelle = c.stueck.anzahlFaelle();
    const bool gross = c.stueck.groesse() > kGrossesStueck;
    c.stueck = FallStueck();
    c.posten.resize(eintraege.size());
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
      Posten& p = c.posten[i];
      p.datei = c.datei;
      p.eintrag = std::move(eintraege[i]);
      FallEintrag& e = p.eintrag;
      if (e.art == FallEintrag::Art::kFall && e.fall != nullptr) {
        const int ufa = e.fall->getUnterfallart().getCode();
        const int jahr = e.fall->getVeranlagungszeitraum().getJahr();
        p.service = findeService(ufa, jahr, &p.eingabeFehler);
        if (p.service == nullptr) e.fall.reset();
      }
      if (e.art != FallEintrag::Art::kFall) e.nummer = 0;
      // The error that ends the file waits for the count of what was lost.
      if (e.art != FallEintrag::Art::kDateiFehler) arbeite(p);
    }
    // The fields of a big case were many small blocks of this thread's heap:
    // given back, so that every thread does not keep a big case's worth.
    if (gross) malloc_trim(0);
  }

  // Runs in input order: writes and counts. After a fault that ends a file,
  // its further pieces are only counted as not read; the fault is reported
  // with that count once the file's last piece has come.
  void gibWeiter(Charge& c) {
    if (c.datei != offeneDatei_) {
      offeneDatei_ = c.datei;
      dateiFehler_.reset();
    }
    if (dateiFehler_ != nullptr) {
      long& nichtGelesen = dateiFehler_->eintrag.nichtGelesen;
      nichtGelesen += c.faelle;
      for (const Posten& p : c.posten) {
        if (p.eintrag.art == FallEintrag::Art::kDateiFehler) nichtGelesen += p.eintrag.nichtGelesen;
      }
    } else {
      for (Posten& p : c.posten) {
        if (p.eintrag.art == FallEintrag::Art::kDateiFehler) {
          dateiFehler_.reset(new Posten(std::move(p)));
          break;
        }
        gibWeiter(p);
      }
    }
    if (c.letzte && dateiFehler_ != nullptr) {
      Posten& p = *dateiFehler_;
      const FallEintrag& e = p.eintrag;
      std::string text = e.fehler;
      if (e.nichtGelesen > 0) {
        text += "; " + std::to_string(e.nichtGelesen) +
                (e.nichtGelesen == 1 ? " case" : " cases") + " after line " +
                std::to_string(e.fehlerZeile) + (e.nichtGelesen == 1 ? " was" : " were") +
                " not read";
        bilanz_.verluste.push_back(Bilanz::Verlust{*p.datei, e.fehlerZeile, e.nichtGelesen});
      }
      meldeEingabeFehler(p, 0, e.fehlerZeile, text);
      gibWeiter(p);
      dateiFehler_.reset();
    }
  }

 private:
  // Validates and formats one case, then lets it go.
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
    p.ausgabe =
        json_ ? formatiereFallJson(*p.datei, e, ergebnis, befunde, mitFeldern_)
              : formatiereFallText(*p.datei, e, ergebnis, befunde, mitFeldern_);
    e.fall.reset();
  }

  void gibWeiter(Posten& p) {
    if (!p.ausgabe.empty()) {
      fortschritt_.loescheFuerAusgabe();
      // A closed output (with SIGPIPE ignored) ends the reading at once.
      if (!schreibeAus(p.ausgabe)) ausgabeZu_ = true;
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
        break;
      case Posten::Ergebnis::kEingabeFehler:
        ++bilanz_.eingabeFehler;
        break;
      case Posten::Ergebnis::kKeins:
        break;
    }
    fortschritt_.melde(bilanz_.geprueft);
  }


 public:
  Bilanz& bilanz() { return bilanz_; }
  // Standard output can no longer be written.
  bool ausgabeZu() const { return ausgabeZu_; }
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
  // Per kind and year: the service, or null and why there is none.
  struct Ziel {
    IValidierungsService* service;
    std::string fehler;
  };
  std::mutex zieleMutex_;
  std::map<std::pair<int, int>, Ziel> ziele_;
  const std::string* offeneDatei_ = nullptr;  // of the pieces handed on last
  std::unique_ptr<Posten> dateiFehler_;       // the fault that ended it
  std::atomic<bool> ausgabeZu_{false};
  Bilanz bilanz_;
  Fortschritt fortschritt_;
};

}  // namespace

int befehlValidate(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin) {
  // Big blocks (pieces, the texts of big cases, their output) from the
  // system and back to it when freed: with the threshold left to adjust
  // itself, every thread's heap would keep the big blocks it once held.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  bool json = false;
  std::string fehler;
  if (!leseFormat(aufruf, &json, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  long jobs = getNutzbareProzessoren();
  const auto jobsText = aufruf.optionen.find("--jobs");
  if (jobsText != aufruf.optionen.end() && !leseGanzzahl(jobsText->second, 1, kMaxJobs, &jobs)) {
    meldeFehler("--jobs needs a number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                jobsText->second + "' (see 'tavo validate --help')");
    return kStatusFehler;
  }

  Pruefung pruefung(plugin, json, aufruf.hat("--show-fields"));
  const auto arbeiteCharge = [&pruefung](Charge& c) { pruefung.arbeite(c); };
  const auto gibChargeWeiter = [&pruefung](Charge& c) { pruefung.gibWeiter(c); };
  // Made when a second piece comes.
  std::unique_ptr<GeordneteArbeit<Charge>> arbeit;
  std::unique_ptr<Charge> wartend;  // given once it is known whether it is its file's last
  const auto gib = [&](std::unique_ptr<Charge> c) {
    if (arbeit == nullptr) {
      arbeit.reset(new GeordneteArbeit<Charge>(static_cast<int>(jobs),
                                               kChargenJeThread * static_cast<std::size_t>(jobs),
                                               arbeiteCharge, gibChargeWeiter,
                                               kMaxBytesUnterwegs));
    }
    const std::size_t bytes = c->stueck.groesse() * kFaktor;
    arbeit->gib(std::move(c), bytes);
  };

  for (const std::string& datei : aufruf.positionen) {
    if (pruefung.ausgabeZu()) break;
    ++pruefung.bilanz().dateien;
    tavo::host::FallZerleger zerleger(datei);
    while (true) {
      std::unique_ptr<Charge> c(new Charge);
      c->datei = &datei;
      if (pruefung.ausgabeZu() || !zerleger.naechstes(&c->stueck)) break;
      if (wartend != nullptr) gib(std::move(wartend));
      wartend = std::move(c);
    }
    if (wartend != nullptr) {
      wartend->letzte = true;
      if (arbeit != nullptr || &datei != &aufruf.positionen.back()) {
        gib(std::move(wartend));
      }
    }
  }
  if (wartend != nullptr) {
    // All the input was one piece.
    arbeiteCharge(*wartend);
    gibChargeWeiter(*wartend);
  }
  if (arbeit != nullptr) arbeit->beende();
  pruefung.fortschritt().loesche();

  const Bilanz& bilanz = pruefung.bilanz();
  if (!json) schreibeAus(formatiereBilanz(bilanz));
  if (!beendeAusgabe()) return kStatusFehler;
  if (bilanz.eingabeFehler > 0) return kStatusFehler;
  return bilanz.mitBefunden > 0 ? kStatusBefunde : kStatusOk;
}

}  // namespace cli
}  // namespace tavo
