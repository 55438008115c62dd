// tavo validate: pre-scans the case files on the main thread into pieces of
// whole cases; the pieces are read and their cases validated on a number of
// threads through the plug-in's validation service; the results are written
// in input order.

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abbruch.h"
#include "ausgabe.h"
#include "befehle.h"
#include "eingaben.h"
#include "fall_ausgabe.h"
#include "fortschritt.h"
#include "geordnete_arbeit.h"
#include "prozessoren.h"
#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"
#include "tavo/nachrechnung.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/zeichensatz.h"
#include "validate_optionen.h"

namespace tavo {
namespace cli {

using tavo::host::FallEintrag;
using tavo::host::FallStueck;
using tavo::sitzung::FormularAufbau;

// jemalloc's control call, when tavo is linked with it (else null).
extern "C" int mallctl(const char* name, void* alt, std::size_t* altLaenge, void* neu,
                       std::size_t neuLaenge) __attribute__((weak));

namespace {

// Gives the free memory of every thread's heap back to the system: after a
// big case, so that every thread does not keep a big case's worth.
void gibSpeicherZurueck() {
  malloc_trim(0);
  // All arenas ("arena.<MALLCTL_ARENAS_ALL>.purge").
  if (mallctl != nullptr) mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
}

// Pieces go to the threads, so that handing one over costs little beside its
// reading and validation. Pieces in flight per thread: enough to keep every
// thread busy while the pre-scan and the writer take their turns (two did as
// well as four, and kept a long run's peak near a short one's). Memory is
// bounded by the bytes in flight: a piece counts kFaktor times its bytes (its
// text, the parser's copy, the cases and the formatted results), and the
// pre-scan waits while more than kMaxBytesUnterwegs are on their way,
// whatever --jobs is. A file of one piece is validated without starting any
// thread.
constexpr std::size_t kChargenJeThread = 2;
constexpr std::size_t kFaktor = 4;
constexpr std::size_t kMaxBytesUnterwegs = 64UL * 1024 * 1024;
constexpr std::size_t kGrossesStueck = 4UL * 1024 * 1024;
// Cases of a piece read and validated at a time: a few dozen cases' blocks
// stay in the worker's cache.
constexpr std::size_t kFaelleJeLauf = 64;

// One entry of a case file on its way through the run.
struct Posten {
  const std::string* datei = nullptr;
  const JsonDatei* jsonDatei = nullptr;  // its name for JSON lines
  FallEintrag eintrag;
  const tavo::sitzung::Ziel* ziel = nullptr;  // set for a case to validate
  const FormularAufbau* aufbau = nullptr;     // the form's layout, for labels; may be null
  std::string eingabeFehler;                  // set for an input error found before validation

  // Filled by the work.
  enum class Ergebnis { kBestanden, kBefunde, kEingabeFehler, kKeins } ergebnis = Ergebnis::kKeins;
  std::string ausgabe;         // for standard output, until it joins its piece's
  std::size_t ausgabeBis = 0;  // where its output ends in its piece's
  std::string meldung;         // for standard error
  Bilanz befunde;              // the findings, counted
};

// A piece of a file and what became of its entries.
struct Charge {
  const std::string* datei = nullptr;
  const JsonDatei* jsonDatei = nullptr;
  FallStueck stueck;
  bool letzte = false;  // the file's last piece
  long faelle = 0;      // cases the pre-scan found in it
  std::vector<Posten> posten;
  // The standard output of its entries, one after the other: one block,
  // made and grown on the worker, instead of one for each case that another
  // thread would give back.
  std::string ausgabe;
};

class Pruefung {
  // Where the cases of one kind and period went last, and its layout.
  struct Letztes {
    bool da = false;
    int unterfallart = 0;
    int jahr = 0;
    std::string zeitraum;
    const tavo::sitzung::Ziel* pruefziel = nullptr;
    const FormularAufbau* aufbau = nullptr;
  };

 public:
  Pruefung(const tavo::sitzung::Sitzung& sitzung, const ValidateOptionen& o)
      : sitzung_(sitzung),
        json_(o.json),
        mitFeldern_(o.mitFeldern),
        statistik_(o.statistik),
        nurStatistik_(o.nurStatistik()) {
    textArt_.bestandene = o.bestandene;
    textArt_.mitFeldern = o.mitFeldern;
    textArt_.farbe = istFarbig(o, STDOUT_FILENO);
    meldungFarbig_ = istFarbig(o, STDERR_FILENO);
    optionen_.nachrechnung = o.nachrechnung;
  }

  // Runs on a worker: reads the piece, validates and formats its cases.
  void arbeite(Charge& c) {
    c.faelle = c.stueck.anzahlFaelle();
    const bool gross = c.stueck.groesse() > kGrossesStueck;
    c.ausgabe.reserve(c.stueck.text.size());  // about as much comes out as went in
    // One entry per case, and seldom an error beside them: no regrowing.
    c.posten.reserve(static_cast<std::size_t>(c.faelle) + 1);
    // The cases of a piece are mostly of one kind and period: the service
    // and layout of the last one are taken again without the lock.
    Letztes ziel;
    // A few cases at a time are read and validated, while their blocks are
    // still in the cache, and the next ones reuse them.
    c.stueck.leseInLaeufen(
        kFaelleJeLauf, [&](std::vector<FallEintrag>& eintraege) { arbeite(c, eintraege, ziel); });
    c.stueck = FallStueck();
    // The fields of a big case were many small blocks of this thread's heap:
    // given back, so that every thread does not keep a big case's worth.
    if (gross) gibSpeicherZurueck();
  }

  // Validates and formats the entries of a run of the piece's cases.
  void arbeite(Charge& c, std::vector<FallEintrag>& eintraege, Letztes& ziel) {
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
      c.posten.emplace_back();
      Posten& p = c.posten.back();
      p.datei = c.datei;
      p.jsonDatei = c.jsonDatei;
      p.eintrag = std::move(eintraege[i]);
      FallEintrag& e = p.eintrag;
      if (e.art == FallEintrag::Art::kFall && e.fall != nullptr) {
        const int ufa = e.fall->getUnterfallart().getCode();
        const Veranlagungszeitraum& zeitraum = e.fall->getVeranlagungszeitraum();
        if (!ziel.da || ziel.unterfallart != ufa || ziel.jahr != zeitraum.getJahr() ||
            ziel.zeitraum != zeitraum.getWert()) {
          ziel.da = true;
          ziel.unterfallart = ufa;
          ziel.jahr = zeitraum.getJahr();
          ziel.zeitraum = zeitraum.getWert();
          ziel.pruefziel = &sitzung_.findeZiel(ufa, zeitraum.getJahr());
          std::string unbenutzt;  // a layout is only for labels
          ziel.aufbau = ziel.pruefziel->status == tavo::sitzung::Status::kOk
                            ? sitzung_.findeAufbau(ufa, zeitraum, &unbenutzt)
                            : nullptr;
        }
        p.ziel = ziel.pruefziel;
        if (p.ziel->status != tavo::sitzung::Status::kOk) {
          p.eingabeFehler = p.ziel->fehler;
          p.ziel = nullptr;
          e.fall.reset();
        } else {
          p.aufbau = ziel.aufbau;
        }
      }
      if (e.art != FallEintrag::Art::kFall) e.nummer = 0;
      // The error that ends the file waits for the count of what was lost.
      if (e.art != FallEintrag::Art::kDateiFehler) {
        arbeite(p);
        c.ausgabe += p.ausgabe;
        // What the writer does not need goes here, on the thread that made it.
        p.ausgabe = std::string();
        e.feldZeilen = std::vector<long>();
        e.feldTexte.clear();
      }
      p.ausgabeBis = c.ausgabe.size();
    }
  }

  // Runs in input order: writes and counts. After a fault that ends a file,
  // its further pieces are only counted as not read; the fault is reported
  // with that count once the file's last piece has come.
  void gibWeiter(Charge& c) {
    if (c.datei != offeneDatei_) {
      offeneDatei_ = c.datei;
      dateiFehler_.reset();
      eintraegeDerDatei_ = 0;
    }
    if (dateiFehler_ != nullptr) {
      long& nichtGelesen = dateiFehler_->eintrag.nichtGelesen;
      nichtGelesen += c.faelle;
      for (const Posten& p : c.posten) {
        if (p.eintrag.art == FallEintrag::Art::kDateiFehler) nichtGelesen += p.eintrag.nichtGelesen;
      }
    } else {
      const std::string_view ausgabe(c.ausgabe);
      std::size_t ab = 0;
      for (Posten& p : c.posten) {
        if (p.eintrag.art == FallEintrag::Art::kDateiFehler) {
          dateiFehler_.reset(new Posten(std::move(p)));
          break;
        }
        gibWeiter(p, ausgabe.substr(ab, p.ausgabeBis - ab));
        ab = p.ausgabeBis;
        ++eintraegeDerDatei_;
      }
    }
    if (c.letzte && dateiFehler_ != nullptr) {
      Posten& p = *dateiFehler_;
      const FallEintrag& e = p.eintrag;
      std::string text = e.fehler;
      if (e.nichtGelesen > 0) {
        text += "; " + std::to_string(e.nichtGelesen) + (e.nichtGelesen == 1 ? " case" : " cases") +
                " after line " + std::to_string(e.fehlerZeile) +
                (e.nichtGelesen == 1 ? " was" : " were") + " not read";
        bilanz_.verluste.push_back(Bilanz::Verlust{*p.datei, e.fehlerZeile, e.nichtGelesen});
      }
      meldeEingabeFehler(p, 0, e.fehlerZeile, text);
      // A file that could not be opened was not read at all.
      if (eintraegeDerDatei_ == 0 && e.fehlerZeile == 0 &&
          std::string(getFehlerCode(e.fehler)) == kCodeEingabe) {
        --bilanz_.dateien;
        ++bilanz_.ungelesen;
      }
      gibWeiter(p, p.ausgabe);
      dateiFehler_.reset();
    }
  }

 private:
  // Validates and formats one case, then lets it go.
  void arbeite(Posten& p) const {
    FallEintrag& e = p.eintrag;
    if (p.ziel == nullptr) {
      const std::string text = p.eingabeFehler.empty() ? e.fehler : p.eingabeFehler;
      const long zeile = p.eingabeFehler.empty() ? e.fehlerZeile : e.zeile;
      meldeEingabeFehler(p, e.nummer, zeile, text);
      return;
    }
    tavo::sitzung::Ergebnis ergebnis = sitzung_.pruefe(*p.ziel, *e.fall, optionen_);
    if (ergebnis.status != tavo::sitzung::Status::kOk) {
      meldeEingabeFehler(p, e.nummer, e.zeile, ergebnis.fehler);
      e.fall.reset();
      return;
    }
    // The host's arithmetic findings count for the status but leave the
    // plug-in's result as it is; the host's own rules' findings go with them.
    const Regelquelle regeln = uebernimmHostBefunde(&ergebnis);
    const tavo::nachrechnung::Nachrechnung* nr =
        ergebnis.nachrechnung ? &*ergebnis.nachrechnung : nullptr;
    p.ergebnis = ergebnis.isBestanden() ? Posten::Ergebnis::kBestanden : Posten::Ergebnis::kBefunde;
    zaehleBefunde(ergebnis.befunde, nr, &p.befunde);
    if (nurStatistik_) {
      e.fall.reset();
      return;
    }
    p.ausgabe = json_ ? formatiereFallJson(*p.jsonDatei, e, ergebnis.code, ergebnis.befunde,
                                           mitFeldern_, p.aufbau, nr, regeln)
                      : formatiereFallText(*p.datei, e, ergebnis.code, ergebnis.befunde, textArt_,
                                           p.aufbau, nr, regeln);
    e.fall.reset();
  }

  // Writes and counts one entry; `ausgabe`: its standard output.
  void gibWeiter(const Posten& p, std::string_view ausgabe) {
    if (!ausgabe.empty()) {
      fortschritt_.loescheFuerAusgabe();
      // A closed output (with SIGPIPE ignored) ends the reading at once.
      if (!schreibeAus(ausgabe)) ausgabeZu_ = true;
    }
    if (!p.meldung.empty()) {
      fortschritt_.loesche();
      meldeSicher(p.meldung);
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
          for (const auto& paar : p.befunde.jeSchluessel)
            bilanz_.jeSchluessel[paar.first] += paar.second;
        }
        break;
      case Posten::Ergebnis::kEingabeFehler: ++bilanz_.eingabeFehler; break;
      case Posten::Ergebnis::kKeins: break;
    }
    merkeAbbruchFaelle(bilanz_.geprueft + bilanz_.eingabeFehler);
    fortschritt_.melde(bilanz_.geprueft, *p.datei, gesamt_.load(std::memory_order_relaxed),
                       !gesamtGenau_.load(std::memory_order_relaxed));
  }

 public:
  Bilanz& bilanz() { return bilanz_; }
  // Standard output can no longer be written.
  bool ausgabeZu() const { return ausgabeZu_; }
  Fortschritt& fortschritt() { return fortschritt_; }
  // The cases of every input for the progress line: an estimate while the
  // pre-scan runs, exact once it has found them all.
  void setzeGesamt(long faelle, bool genau) {
    gesamt_.store(faelle, std::memory_order_relaxed);
    gesamtGenau_.store(genau, std::memory_order_relaxed);
  }

 private:
  void meldeEingabeFehler(Posten& p, int nummer, long zeile, const std::string& text) const {
    p.ergebnis = Posten::Ergebnis::kEingabeFehler;
    p.meldung = formatiereFehlerMeldung(*p.datei, nummer, zeile, text, meldungFarbig_);
    if (json_ && !nurStatistik_)
      p.ausgabe = formatiereFehlerJson(*p.jsonDatei, nummer, zeile, text);
  }

  const tavo::sitzung::Sitzung& sitzung_;
  const bool json_;
  const bool mitFeldern_;
  const bool statistik_;
  const bool nurStatistik_;           // --statistics --quiet: count, write no line per case
  tavo::sitzung::Optionen optionen_;  // --arithmetic
  TextArt textArt_;
  bool meldungFarbig_ = false;                // the input errors on standard error
  const std::string* offeneDatei_ = nullptr;  // of the pieces handed on last
  std::unique_ptr<Posten> dateiFehler_;       // the fault that ended it
  long eintraegeDerDatei_ = 0;                // its entries handed on so far
  std::atomic<bool> ausgabeZu_{false};
  std::atomic<long> gesamt_{-1};  // for the progress line; -1 while not known
  std::atomic<bool> gesamtGenau_{false};
  Bilanz bilanz_;
  Fortschritt fortschritt_;
};

// The bytes of all inputs, or 0 when one is not a regular file (standard
// input, a pipe) or cannot be asked.
std::uintmax_t bytesAllerEingaben(const std::vector<Eingabe>& eingaben) {
  std::uintmax_t summe = 0;
  for (const Eingabe& e : eingaben) {
    if (!e.fehler.empty()) continue;
    struct stat info;
    if (::stat(e.pfad.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    summe += static_cast<std::uintmax_t>(info.st_size);
  }
  return summe;
}

}  // namespace

int befehlValidate(const ValidateOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  // JSON lines are for programs: their texts and the codes derived from them
  // stay English whatever the locale.
  if (o.json) tavo::host::setSprache(tavo::host::Sprache::kEnglisch);
  // Big blocks (pieces, the texts of big cases, their output) from the
  // system and back to it when freed: with the threshold left to adjust
  // itself, every thread's heap would keep the big blocks it once held.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const long jobs = o.jobs > 0 ? o.jobs : getNutzbareProzessoren();
  std::string fehler;
  fangeAbbruchAb();
  if (!bereiteAusgabe(o, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  const std::vector<Eingabe> eingaben = sammleEingaben(o.dateien, o.stdinName);
  std::vector<JsonDatei> jsonDateien;
  jsonDateien.reserve(eingaben.size());
  for (const Eingabe& e : eingaben) jsonDateien.emplace_back(e.name);

  Pruefung pruefung(sitzung, o);
  const auto arbeiteCharge = [&pruefung](Charge& c) { pruefung.arbeite(c); };
  const auto gibChargeWeiter = [&pruefung](Charge& c) { pruefung.gibWeiter(c); };
  // Made when a second piece comes.
  std::unique_ptr<GeordneteArbeit<Charge>> arbeit;
  std::unique_ptr<Charge> wartend;  // given once it is known whether it is its file's last
  const auto gib = [&](std::unique_ptr<Charge> c) {
    if (arbeit == nullptr) {
      arbeit.reset(new GeordneteArbeit<Charge>(static_cast<int>(jobs),
                                               kChargenJeThread * static_cast<std::size_t>(jobs),
                                               arbeiteCharge, gibChargeWeiter, kMaxBytesUnterwegs));
    }
    const std::size_t bytes = c->stueck.groesse() * kFaktor;
    arbeit->gib(std::move(c), bytes);
  };

  // The cases the pre-scan found so far, in the bytes it has cut so far; with
  // the size of every input known, they give an estimate of all cases.
  long gefunden = 0;
  std::uintmax_t gelesen = 0;
  const std::uintmax_t alleBytes = bytesAllerEingaben(eingaben);
  for (std::size_t i = 0; i < eingaben.size(); ++i) {
    if (pruefung.ausgabeZu() || istAbgebrochen()) break;
    const std::string& datei = eingaben[i].name;
    std::unique_ptr<tavo::host::FallZerleger> zerleger;
    if (!eingaben[i].fehler.empty()) {
      // A folder without case files: one input error in its place.
      std::unique_ptr<Charge> c(new Charge);
      c->datei = &datei;
      c->jsonDatei = &jsonDateien[i];
      c->stueck.eintrag.reset(new FallEintrag);
      c->stueck.eintrag->art = FallEintrag::Art::kFehler;
      c->stueck.eintrag->fehler = eingaben[i].fehler;
      if (wartend != nullptr) gib(std::move(wartend));
      wartend = std::move(c);
    } else {
      ++pruefung.bilanz().dateien;
      zerleger.reset(new tavo::host::FallZerleger(eingaben[i].pfad, o.eingabeformat));
      zerleger->setzeAbbruch(istAbgebrochen);
    }
    while (zerleger != nullptr) {
      std::unique_ptr<Charge> c(new Charge);
      c->datei = &datei;
      c->jsonDatei = &jsonDateien[i];
      if (pruefung.ausgabeZu() || istAbgebrochen() || !zerleger->naechstes(&c->stueck)) break;
      gefunden += c->stueck.anzahlFaelle();
      gelesen += c->stueck.text.size();
      if (alleBytes > 0 && gelesen > 0) {
        pruefung.setzeGesamt(
            static_cast<long>(static_cast<double>(gefunden) * static_cast<double>(alleBytes) /
                              static_cast<double>(gelesen)),
            false);
      }
      if (wartend != nullptr) gib(std::move(wartend));
      wartend = std::move(c);
    }
    if (wartend != nullptr) {
      wartend->letzte = true;
      if (arbeit != nullptr || i + 1 < eingaben.size()) {
        gib(std::move(wartend));
      }
    }
  }
  if (!pruefung.ausgabeZu() && !istAbgebrochen()) pruefung.setzeGesamt(gefunden, true);
  if (wartend != nullptr) {
    // All the input was one piece.
    arbeiteCharge(*wartend);
    gibChargeWeiter(*wartend);
  }
  if (arbeit != nullptr) arbeit->beende();
  pruefung.fortschritt().loesche();

  return beendeLauf(o, pruefung.bilanz(), istAbgebrochen());
}

}  // namespace cli
}  // namespace tavo
