// tavo print: the cases of case files, validated, drawn into their print
// templates as PDF/A; or a template's empty form.

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "eingaben.h"
#include "fall_ausgabe.h"
#include "geordnete_arbeit.h"
#include "prozessoren.h"
#include "tavo/druck/druck.h"
#include "tavo/druck/uebersicht.h"
#include "tavo/druck/vorlage.h"
#include "tavo/fall_leser.h"
#include "tavo/nachrechnung.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::druck::Formular;
using tavo::druck::PdfDokument;
using tavo::host::FallEintrag;
using tavo::sitzung::FormularAufbau;

namespace {

constexpr std::size_t kFaelleJeCharge = 16;
// The option itself takes 1 as its lowest count, so the 0 in PrintOptionen::jobs arises from
// leaving --jobs out, and befehlPrint can read it as a request for the usable processors.
constexpr long kMaxJobs = 256;

// Follows links, so a link to a folder counts as a folder. When stat fails, as for a missing path,
// the answer is false; befehlPrint uses that to report an output folder that does not exist.
bool istOrdner(const std::string& pfad) {
  struct stat info;
  return ::stat(pfad.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name of a file without its folders and its extension; standard input
// is "stdin".
std::string stamm(const std::string& pfad) {
  // "a.b/maerz.2011.xml" gives "maerz.2011": the folders go first, so that a dot in a folder's
  // name cannot be taken for the start of the extension.
  const std::size_t schraeg = pfad.find_last_of('/');
  std::string name = schraeg == std::string::npos ? pfad : pfad.substr(schraeg + 1);
  if (name == "-") return "stdin";
  const std::size_t punkt = name.find_last_of('.');
  // A dot at the very front stays: ".xml" keeps its name instead of becoming empty. A path that
  // ends in a slash leaves an empty name, for which "fall" stands in below.
  if (punkt != std::string::npos && punkt > 0) name.resize(punkt);
  return name.empty() ? "fall" : name;
}

// The prepared template of a kind and period and its layout (for the labels
// of the findings); the plug-in's service decides which document a period
// gets, so each period is asked once and each document prepared once. Main
// thread only.
class Vorlagen {
 public:
  struct Eintrag {
    std::shared_ptr<const Formular> formular;      // null when the template fails
    std::shared_ptr<const FormularAufbau> aufbau;  // may be null
    std::string fehler;
  };

  explicit Vorlagen(const tavo::host::PluginLoader& plugin) : plugin_(plugin) {}

  // Looks in nachZeitraum_ first, then asks the service for the document and looks that up in
  // nachDokument_ before it reads and prepares anything. Failures are stored too, so a later case
  // of the same period gets the same reason without a second attempt. The returned reference stays
  // valid as long as this object, because std::map does not move its elements when others are
  // inserted.
  const Eintrag& fuer(int art, const Veranlagungszeitraum& zeitraum) {
    const auto schluessel = std::make_pair(art, zeitraum.getWert());
    const auto it = nachZeitraum_.find(schluessel);
    if (it != nachZeitraum_.end()) return it->second;
    Eintrag eintrag;
    tavo::druck::VorlagenDokument dokument;
    if (tavo::druck::holeVorlage(plugin_, art, zeitraum, &dokument, &eintrag.fehler)) {
      // Periods that lead to the same file name and label meet under this key. The later one takes
      // over the whole stored entry, error text included, without parsing the template again.
      const std::string name = dokument.info.dateiname + "|" + dokument.info.label;
      const auto vorhanden = nachDokument_.find(name);
      if (vorhanden != nachDokument_.end()) {
        eintrag = vorhanden->second;
      } else {
        tavo::druck::Element wurzel;
        if (tavo::druck::leseVorlage(dokument.bytes, dokument.info.dateiname, &wurzel,
                                     &eintrag.fehler)) {
          eintrag.formular =
              tavo::druck::bereiteVor(wurzel, dokument.info.dateiname, &eintrag.fehler);
          auto aufbau = std::make_shared<FormularAufbau>();
          std::string unbenutzt;
          // The layout supplies labels and nothing the drawing needs, so its error is dropped
          // instead of stored in the entry: the template still prints, and a finding then shows
          // its field name without a label.
          if (FormularAufbau::baue(wurzel, aufbau.get(), &unbenutzt)) eintrag.aufbau = aufbau;
        }
        nachDokument_[name] = eintrag;
      }
    }
    return nachZeitraum_[schluessel] = eintrag;
  }

 private:
  const tavo::host::PluginLoader& plugin_;
  std::map<std::pair<int, std::string>, Eintrag> nachZeitraum_;
  std::map<std::string, Eintrag> nachDokument_;
};

// One case, or one input error, on its way from the reading loop of befehlPrint through
// Druck::arbeite to Druck::gibWeiter. The members up to hostRegeln are set while reading, the rest
// by the later steps; an entry that cannot be checked travels the same way, so that its message
// comes out in input order.
struct Posten {
  // Points into the list of inputs held by befehlPrint, which has to outlive the work.
  const std::string* datei = nullptr;
  FallEintrag eintrag;
  const tavo::sitzung::Ziel* pruefziel = nullptr;  // where it is checked; set for a case to print
  // A share of the entry in Vorlagen, taken on the main thread so that a worker need not touch the
  // maps there. Under the host's rules it is null until arbeiteMitHostRegeln prepares the
  // overview.
  std::shared_ptr<const Formular> formular;
  std::shared_ptr<const FormularAufbau> aufbau;
  // Why a case that was read cannot be checked or printed. When it is empty, arbeite reports the
  // reader's own error from `eintrag` instead.
  std::string eingabeFehler;
  std::string ziel;         // the case's own PDF, when each case gets one
  bool hostRegeln = false;  // a year the host's own rules check: drawn as an overview

  // Filled by the work.
  enum class Ergebnis { kBestanden, kBefunde, kEingabeFehler, kKeins } ergebnis = Ergebnis::kKeins;
  // Copied out of the case before the case is released. Stays empty under the host's rules, where
  // the form is prepared from the case itself.
  tavo::druck::Werte werte;
  std::vector<tavo::druck::BefundZeile> befunde;  // of the findings page
  std::string ueberschrift;
  // Text in here also keeps the case out of the shared document, see gibWeiter.
  std::string meldung;                            // for standard error
  std::vector<tavo::druck::Kuerzung> kuerzungen;  // values the print shows cut
  // Set by zeichneEigenes once the file is saved, or by gibWeiter once the pages are in the shared
  // document. The counts rest on it.
  bool gedruckt = false;
};

// One line on standard error per value the print shows cut.
void meldeKuerzungen(const Posten& p) {
  for (const tavo::druck::Kuerzung& k : p.kuerzungen) {
    const std::string wert = tavo::host::latin9ToUtf8(k.wert);
    // The lengths are taken from the ISO 8859-15 strings, where one byte is one character. Taken
    // after the conversion they would be too high: an umlaut is one byte before it and two after.
    meldeFehler(*p.datei + ": case " + std::to_string(p.eintrag.nummer) + ": " +
                tavo::host::latin9ToUtf8(k.quelle) + " is printed cut to \"" +
                tavo::host::latin9ToUtf8(k.gedruckt) + "\" (" + std::to_string(k.gedruckt.size()) +
                " of " + std::to_string(k.wert.size()) + " characters; field " +
                tavo::host::latin9ToUtf8(k.feld) + ", page " + std::to_string(k.seite) + ")");
  }
}

// The heading of a case's findings page.
// The file by its name only: a path says nothing to the reader of the page.
std::string ueberschrift(const Posten& p) {
  const FallEintrag& e = p.eintrag;
  // Without a slash find_last_of gives npos, and npos + 1 wraps around to 0, so the whole name is
  // kept.
  const std::string name = p.datei->substr(p.datei->find_last_of('/') + 1);
  // Case 3 of "a/ustva.xml" with kind 57 and period 2012 gives "Befunde: ustva.xml, Fall 3,
  // Unterfallart 57, Zeitraum 2012". It reads e.fall, so it has to run before the case is
  // released.
  return tavo::host::utf8ToLatin9("Befunde: " + name + ", Fall " + std::to_string(e.nummer) +
                                  ", Unterfallart " +
                                  std::to_string(e.fall->getUnterfallart().getCode()) +
                                  ", Zeitraum " + e.fall->getVeranlagungszeitraum().getWert());
}

// Takes the cases through their two steps: arbeite checks a case and may draw its own file,
// gibWeiter then draws into the shared document, reports and counts. `gemeinsam` is null when each
// case gets its own file; the caller keeps ownership of it and saves it after the last case.
class Druck {
 public:
  Druck(const tavo::sitzung::Sitzung& sitzung, const tavo::druck::Ressourcen& ressourcen,
        bool nurGueltige, PdfDokument* gemeinsam)
      : sitzung_(sitzung),
        ressourcen_(ressourcen),
        nurGueltige_(nurGueltige),
        gemeinsam_(gemeinsam) {}

  // Where the cases of a kind and year go; null, with the reason in
  // `fehler`, when they cannot be checked.
  const tavo::sitzung::Ziel* findePruefziel(int art, int jahr, std::string* fehler) {
    const tavo::sitzung::Ziel& ziel = sitzung_.findeZiel(art, jahr);
    if (ziel.status == tavo::sitzung::Status::kOk) return &ziel;
    *fehler = ziel.fehler;
    return nullptr;
  }

  Vorlagen& vorlagen() { return vorlagen_; }

  // On a worker: validates, gathers the values and the findings; draws the
  // case's own document when it has one.
  void arbeite(Posten& p) const {
    // The method is const because workers may run it at the same time on one Druck: its results go
    // into the Posten, and the counters are left to gibWeiter.
    FallEintrag& e = p.eintrag;
    if (p.hostRegeln) {
      arbeiteMitHostRegeln(p);
      return;
    }
    // Covers two kinds of entry: what the reader could not turn into a case, and a case that
    // befehlPrint found no check or template for. The first brings its text and line from the
    // reader, the second has its text in eingabeFehler and is reported at the line of the case.
    if (p.pruefziel == nullptr || p.formular == nullptr) {
      p.ergebnis = Posten::Ergebnis::kEingabeFehler;
      const std::string text = p.eingabeFehler.empty() ? e.fehler : p.eingabeFehler;
      const long zeile = p.eingabeFehler.empty() ? e.fehlerZeile : e.zeile;
      p.meldung = formatiereFehlerMeldung(*p.datei, e.nummer, zeile, text);
      return;
    }
    const tavo::sitzung::Ergebnis pruefung =
        sitzung_.pruefe(*p.pruefziel, *e.fall, tavo::sitzung::Optionen());
    // Here the check itself did not come about, which counts as an input error and not as a
    // finding.
    if (pruefung.status != tavo::sitzung::Status::kOk) {
      p.ergebnis = Posten::Ergebnis::kEingabeFehler;
      p.meldung = formatiereFehlerMeldung(*p.datei, e.nummer, e.zeile, pruefung.fehler);
      return;
    }
    const int ergebnis = pruefung.code;
    const PruefErgebnis& befunde = pruefung.befunde;
    const bool bestanden = pruefung.isBestanden();
    p.ergebnis = bestanden ? Posten::Ergebnis::kBestanden : Posten::Ergebnis::kBefunde;
    // The values, the finding lines and the heading are all read from the case, so they have to be
    // gathered before e.fall.reset() below.
    p.werte = tavo::druck::werteAus(*e.fall);
    // A passed case goes on with an empty list of findings and an empty heading.
    if (!bestanden) {
      p.befunde = formatiereBefundZeilen(e, ergebnis, &befunde, p.aufbau.get());
      // Kz 83 as the host computes it from the lines of the form, beside the
      // entered one, so that the reader of the draft sees what it should be.
      const tavo::nachrechnung::Nachrechnung nachrechnung =
          tavo::nachrechnung::rechne(*e.fall, &befunde.getFehler());
      if (nachrechnung.anwendbar) {
        std::string zeile = "Kz 83 nachgerechnet: " +
                            tavo::nachrechnung::formatiereCent(nachrechnung.berechnetCent) + " EUR";
        // The entered amount may be absent; the line then gives the computed one alone.
        if (nachrechnung.eingetragenCent) {
          zeile += ", eingetragen: " +
                   tavo::nachrechnung::formatiereCent(*nachrechnung.eingetragenCent) + " EUR";
        }
        // The literal is split after \xFC because a hex escape runs on over every hex digit that
        // follows, and the "c" of the next piece is one. The byte is the u umlaut in ISO 8859-15,
        // the encoding of the page.
        if (!nachrechnung.vollstaendig)
          zeile +=
              " (ohne die zur\xFC"
              "ckgewiesenen Werte)";
        // Only the message is set: the line speaks of the computation as a whole. Being added
        // last, it stands below the findings.
        tavo::druck::BefundZeile z;
        z.meldung = zeile;
        p.befunde.push_back(std::move(z));
      }
      p.ueberschrift = ueberschrift(p);
    }
    // Nothing reads the case from here on, since the drawing works from the copies in `p`. Code
    // added to zeichneEigenes or gibWeiter must not use e.fall.
    e.fall.reset();
    zeichneEigenes(p, bestanden);
  }

  // A case of the host's years: its own rules, and the overview of the return
  // in place of a template of the official form.
  void arbeiteMitHostRegeln(Posten& p) const {
    FallEintrag& e = p.eintrag;
    // For these rules the list of findings alone decides: an empty one means passed.
    const tavo::regeln::Pruefung pruefung = tavo::regeln::pruefe(*e.fall);
    const bool bestanden = pruefung.befunde.empty();
    p.ergebnis = bestanden ? Posten::Ergebnis::kBestanden : Posten::Ergebnis::kBefunde;
    std::string fehler;
    // Prepared afresh for each case, unlike the templates in Vorlagen, because it depends on the
    // case and its findings. If that fails, the result set above is replaced by an input error.
    p.formular = tavo::druck::bereiteUebersichtVor(*e.fall, pruefung, &fehler);
    if (p.formular == nullptr) {
      p.ergebnis = Posten::Ergebnis::kEingabeFehler;
      p.meldung = formatiereFehlerMeldung(*p.datei, e.nummer, e.zeile, fehler);
      return;
    }
    // formatiereBefundZeilen takes findings of the host inside a Nachrechnung, so they are wrapped
    // in one; the plug-in's findings and the layout are null here.
    tavo::nachrechnung::Nachrechnung befunde;
    befunde.befunde = pruefung.befunde;
    // The result is 1 whenever there are findings, which keeps the extra line about an unusual
    // result off the page.
    p.befunde = formatiereBefundZeilen(e, bestanden ? 0 : 1, nullptr, nullptr, &befunde);
    if (!bestanden) {
      p.ueberschrift = ueberschrift(p);
    }
    e.fall.reset();
    zeichneEigenes(p, bestanden);
  }

  // The case's own document, when each case gets one.
  void zeichneEigenes(Posten& p, bool bestanden) const {
    // An empty `ziel` means that the case goes into the shared document or cannot be printed. With
    // --only-valid a case with findings is passed over; `gedruckt` then stays false, and gibWeiter
    // counts the case as skipped.
    if (!p.ziel.empty() && !(nurGueltige_ && !bestanden)) {
      PdfDokument dokument(ressourcen_);
      std::string fehler;
      // The || stops at the first failure, so a document that could not be drawn is not saved, and
      // `fehler` belongs to the step that failed.
      if (!dokument.fuegeHinzu(*p.formular, &p.werte, p.befunde, p.ueberschrift, &fehler,
                               &p.kuerzungen) ||
          !dokument.speichere(p.ziel, &fehler)) {
        // This overrides the outcome of the check: a case that passed but could not be written
        // counts as an input error.
        p.meldung = fehler;
        p.ergebnis = Posten::Ergebnis::kEingabeFehler;
        return;
      }
      p.gedruckt = true;
    }
  }

  // In input order: draws into the shared document, reports and counts.
  void gibWeiter(Posten& p) {
    // Changes the counters, kaputt_ and the shared document without a lock, so it must run for one
    // case at a time and after arbeite has finished with that case.
    const bool drucken = p.ergebnis == Posten::Ergebnis::kBestanden ||
                         (p.ergebnis == Posten::Ergebnis::kBefunde && !nurGueltige_);
    // Once the shared document failed, nothing more goes into it (its
    // failure was reported with the case that met it).
    if (gemeinsam_ != nullptr && drucken && p.meldung.empty() && !kaputt_) {
      std::string fehler;
      if (gemeinsam_->fuegeHinzu(*p.formular, &p.werte, p.befunde, p.ueberschrift, &fehler,
                                 &p.kuerzungen)) {
        p.gedruckt = true;
      } else {
        p.meldung = fehler;
        p.ergebnis = Posten::Ergebnis::kEingabeFehler;
        kaputt_ = true;
      }
    }
    if (!p.meldung.empty()) meldeFehler(p.meldung);
    meldeKuerzungen(p);
    // The skipped cases are part of those with findings, not a class beside them: five cases with
    // findings under --only-valid raise both counters by five.
    switch (p.ergebnis) {
      case Posten::Ergebnis::kBestanden: ++bestanden_; break;
      case Posten::Ergebnis::kBefunde:
        ++mitBefunden_;
        if (!p.gedruckt) ++uebersprungen_;
        break;
      case Posten::Ergebnis::kEingabeFehler: ++eingabeFehler_; break;
      case Posten::Ergebnis::kKeins: break;
    }
    if (p.gedruckt) ++gedruckt_;
  }

  // befehlPrint reads these for its closing line and its exit status, once chargen.beende() has
  // returned.
  long bestanden_ = 0, mitBefunden_ = 0, uebersprungen_ = 0, eingabeFehler_ = 0, gedruckt_ = 0;
  bool kaputt_ = false;  // the shared document can no longer be finished

 private:
  const tavo::sitzung::Sitzung& sitzung_;
  const tavo::druck::Ressourcen& ressourcen_;
  const bool nurGueltige_;
  PdfDokument* gemeinsam_;
  // Built from sitzung_, which must stay declared above it: members are initialised in the order
  // of their declaration.
  Vorlagen vorlagen_{sitzung_.plugin()};
};

// Filled through the member pointers in printBefehl. The meaning of `positionen` depends on
// `leer`, so the count and form of its two values are checked in druckeLeer and not while the
// options are parsed.
struct PrintOptionen {
  std::vector<std::string> positionen;  // case files, or UNTERFALLART YEAR with --blank
  std::string ziel;
  long jobs = 0;  // 0: the usable processors
  bool nurGueltige = false;
  bool leer = false;
  std::string periode;
  tavo::host::Eingabeformat eingabeformat = tavo::host::Eingabeformat::kAuto;
};

// Prints one template without values. The kind, the year and the period are checked before the
// plug-in is asked; a failure is reported and ends in kStatusFehler.
int druckeLeer(const PrintOptionen& o, const tavo::host::PluginLoader& plugin,
               const tavo::druck::Ressourcen& ressourcen) {
  ArtUndJahr artJahr;
  std::string fehler;
  // With a wrong count leseArtUndJahr is not called and `fehler` stays empty, which selects the
  // general text below; a bad kind or year brings its own text.
  if (o.positionen.size() != 2 || !leseArtUndJahr(o.positionen, &artJahr, &fehler)) {
    meldeFehler((fehler.empty() ? "--blank takes UNTERFALLART and YEAR" : fehler) +
                " (see 'tavo print --help')");
    return kStatusFehler;
  }
  const std::string& jahrText = o.positionen[1];
  long unbenutzt = 0;
  // For the year 2011 the period 201103 goes through; 2011 fails by its length and 201203 by its
  // first four digits.
  if (!o.periode.empty() &&
      (o.periode.size() != 6 || !leseGanzzahl(o.periode, 0, 999999, &unbenutzt) ||
       o.periode.compare(0, 4, jahrText) != 0)) {
    meldeFehler("--period must be six digits of the year " + jahrText + " (YYYYZZ), not '" +
                nameFuerAnzeige(o.periode) + "'");
    return kStatusFehler;
  }
  if (const std::string code = tavo::host::zeitraumCodeFehler("--period", o.periode);
      !o.periode.empty() && !code.empty()) {
    meldeFehler(code);
    return kStatusFehler;
  }
  // Without --period the bare year is the period, hence the two patterns.
  const Veranlagungszeitraum zeitraum = o.periode.empty()
                                            ? Veranlagungszeitraum(artJahr.jahr, "YYYY")
                                            : Veranlagungszeitraum(o.periode, "YYYYZZ");
  Vorlagen vorlagen(plugin);
  const Vorlagen::Eintrag& vorlage = vorlagen.fuer(artJahr.unterfallart, zeitraum);
  fehler = vorlage.fehler;
  PdfDokument dokument(ressourcen);
  // Runs from left to right and stops at the first failure: `fehler` starts as the template's
  // reason and is written anew by drawing or saving. Null values, no findings and an empty heading
  // make the form an empty one.
  if (vorlage.formular == nullptr ||
      !dokument.fuegeHinzu(*vorlage.formular, nullptr, {}, std::string(), &fehler) ||
      !dokument.speichere(o.ziel, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  std::fprintf(stderr, "tavo: wrote the empty form of Unterfallart %d, %s to %s\n",
               artJahr.unterfallart, zeitraum.getWert().c_str(), o.ziel.c_str());
  return kStatusOk;
}

// Checks the options, then reads all inputs on this thread, which also picks the rules and the
// template of each case. The checking goes through `chargen` to Druck::arbeite, and the results
// come back in input order through Druck::gibWeiter. Input errors do not stop the run; they show
// in the exit status.
int befehlPrint(const PrintOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const tavo::host::PluginLoader& plugin = sitzung.plugin();
  const std::string& ziel = o.ziel;
  if (ziel.empty()) {
    meldeFehler("print needs -o FILE.pdf or -o DIR/ (see 'tavo print --help')");
    return kStatusFehler;
  }
  // A trailing slash asks for a folder even where none exists, which is then an error; "out"
  // without a slash and without such a folder is taken as the name of a file. The test for an
  // empty name above has to come first, since back() needs a character.
  const bool jeFall = ziel.back() == '/' || istOrdner(ziel);
  if (jeFall && !istOrdner(ziel)) {
    meldeFehler("the folder '" + ziel + "' does not exist");
    return kStatusFehler;
  }
  tavo::druck::Ressourcen ressourcen;
  std::string fehler;
  if (!tavo::druck::Ressourcen::finde(&ressourcen, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  if (o.leer) {
    if (jeFall) {
      meldeFehler("--blank writes one file: -o FILE.pdf");
      return kStatusFehler;
    }
    return druckeLeer(o, plugin, ressourcen);
  }
  if (!o.periode.empty()) {
    meldeFehler("--period belongs to --blank (see 'tavo print --help')");
    return kStatusFehler;
  }
  const long jobs = o.jobs > 0 ? o.jobs : getNutzbareProzessoren();

  // Stays null when each case gets its own file, which tells Druck::gibWeiter not to draw.
  std::unique_ptr<PdfDokument> gemeinsam;
  if (!jeFall) gemeinsam.reset(new PdfDokument(ressourcen));
  // Declared before `chargen`, whose two functions hold a reference to it: locals are destroyed in
  // reverse order, so `druck` outlives them.
  Druck druck(sitzung, ressourcen, o.nurGueltige, gemeinsam.get());
  Chargen<Posten> chargen(
      kFaelleJeCharge, static_cast<int>(jobs), 2 * static_cast<std::size_t>(jobs),
      [&druck](Posten& p) { druck.arbeite(p); }, [&druck](Posten& p) { druck.gibWeiter(p); });
  std::set<std::string> namen;  // of the per-case files, so that none is written twice
  const std::string ordner = jeFall && ziel.back() != '/' ? ziel + "/" : ziel;

  // Standard input is named "-" here, the name that stamm turns into "stdin" for the file names.
  const std::vector<Eingabe> eingaben = sammleEingaben(o.positionen, "-");
  for (std::size_t d = 0; d < eingaben.size(); ++d) {
    const Eingabe& eingabe = eingaben[d];
    const std::string& datei = eingabe.name;
    if (!eingabe.fehler.empty()) {
      // Reported in its place among the cases, like every input error.
      Posten& p = chargen.neu();
      p.datei = &datei;
      p.eintrag.art = FallEintrag::Art::kDateiFehler;
      p.eingabeFehler = eingabe.fehler;
      continue;
    }
    std::string basis = stamm(datei);
    if (jeFall && !namen.insert(basis).second) basis += "-" + std::to_string(d + 1);
    tavo::host::FallLeser leser(eingabe.pfad, o.eingabeformat);
    while (true) {
      // The slot is taken before it is known whether another case follows. At the end of the input
      // it has to be given back, or arbeite would meet a Posten without a case and report it as an
      // input error.
      Posten* p = &chargen.neu();
      if (!leser.naechster(&p->eintrag)) {
        chargen.zurueck();
        break;
      }
      p->datei = &datei;
      FallEintrag& e = p->eintrag;
      if (e.art == FallEintrag::Art::kFall && e.fall != nullptr) {
        const int art = e.fall->getUnterfallart().getCode();
        const Veranlagungszeitraum& zeitraum = e.fall->getVeranlagungszeitraum();
        // Decides the path of the case: for a kind and year the host's rules cover, neither a
        // check by the plug-in nor a template is looked up.
        p->hostRegeln = tavo::regeln::deckt(art, zeitraum.getJahr());
        if (!p->hostRegeln)
          p->pruefziel = druck.findePruefziel(art, zeitraum.getJahr(), &p->eingabeFehler);
        // The template is asked for once the check is known to exist; otherwise the reason from
        // findePruefziel would be overwritten by the one of the template.
        if (p->pruefziel != nullptr) {
          const Vorlagen::Eintrag& vorlage = druck.vorlagen().fuer(art, zeitraum);
          p->formular = vorlage.formular;
          p->aufbau = vorlage.aufbau;
          p->eingabeFehler = vorlage.fehler;
        }
        // Such a case can no longer be checked or printed, so it is released at once. The null
        // pointer sends it into the error branch of arbeite, with the reason in eingabeFehler.
        if (p->formular == nullptr && !p->hostRegeln) {
          p->pruefziel = nullptr;
          e.fall.reset();
        }
        if (jeFall) p->ziel = ordner + basis + "_" + std::to_string(e.nummer) + ".pdf";
      }
      // An entry that is not a case has no number to show: formatiereFehlerMeldung leaves out
      // "case N" for 0.
      if (e.art != FallEintrag::Art::kFall) e.nummer = 0;
    }
  }
  // Has to precede everything below: the counters and the shared document are complete only after
  // the last case has gone through gibWeiter.
  chargen.beende();

  bool geschrieben = jeFall;
  // A shared document without a single printed case is not saved, and neither is one in which
  // drawing has failed.
  if (gemeinsam != nullptr && druck.gedruckt_ > 0 && !druck.kaputt_) {
    geschrieben = gemeinsam->speichere(ziel, &fehler);
    if (!geschrieben) meldeFehler(fehler);
  }
  // A shared document that failed holds none of its cases: no file claims them.
  const long gedruckt = jeFall || geschrieben ? druck.gedruckt_ : 0;
  // The text about skipped cases is a temporary whose c_str() is passed on; it lives until the end
  // of this full expression, so the call must not be split into two statements.
  std::fprintf(stderr, "tavo: printed %ld case%s to %s (%ld with findings%s)%s\n", gedruckt,
               gedruckt == 1 ? "" : "s", ziel.c_str(), druck.mitBefunden_,
               druck.uebersprungen_ > 0
                   ? (", " + std::to_string(druck.uebersprungen_) + " of them skipped").c_str()
                   : "",
               gedruckt == 0 && !jeFall ? "; no file written" : "");
  // Errors outrank findings: one unreadable case beside three with findings gives kStatusFehler.
  if (!geschrieben || druck.kaputt_ || druck.eingabeFehler_ > 0) return kStatusFehler;
  return druck.mitBefunden_ > 0 ? kStatusBefunde : kStatusOk;
}

}  // namespace

// Describes the command and binds each option to a member of PrintOptionen; after parsing,
// befehlPrint runs with the filled options and the session of the plug-in.
BefehlEintrag printBefehl() {
  using O = PrintOptionen;
  return Befehl<O>(
             "print", "FILE... -o OUT | --blank UNTERFALLART YEAR -o FILE.pdf",
             "Validates every case of the case files (or transfer files) and prints it into\n"
             "the plug-in's print template of its kind and period, as PDF/A-1b with the fonts\n"
             "embedded.\n"
             "-o FILE.pdf puts all cases into one document in input order; -o DIR/ writes\n"
             "DIR/NAME_N.pdf per case (NAME the case file's name without extension, N the\n"
             "case's number in it). A case with findings carries the mark \"Entwurf - nicht\n"
             "plausibel\" on every page and is followed by a page listing its findings.\n"
             "A FILE that is a folder means every *.xml below it.\n"
             "\n"
             "Exit status: 0 when every case passed, 1 when a case received findings, 2 on a\n"
             "usage, input or output error (the rest of the input is still printed).\n")
      .zweck("print cases into their forms as PDF, or a blank form")
      .option({"--output", "-o", "OUT", "FILE.pdf for one document, DIR/ for one per case"},
              text(&O::ziel))
      .option({"--jobs", "-j", "N", "threads (default: the usable processors)"},
              ganzzahl("--jobs", &O::jobs, 1, kMaxJobs))
      .option({"--only-valid", nullptr, nullptr, "leave out cases with findings"},
              schalter(&O::nurGueltige))
      .option(kEingabeformatOption, eingabeformat(&O::eingabeformat))
      .option({"--blank", nullptr, nullptr,
               "print the empty form of UNTERFALLART and YEAR instead of cases"},
              schalter(&O::leer))
      .option({"--period", nullptr, "YYYYZZ",
               "with --blank: the template the plug-in gives for this period"},
              text(&O::periode))
      .positionen(1, -1,
                  [](O& o, const std::vector<std::string>& p, std::string*) {
                    // Takes the values as they stand, since --blank decides what they mean.
                    o.positionen = p;
                    return true;
                  })
      .beispiele(
          "  tavo print examples/ustva_monat_2011.xml -o maerz.pdf\n"
          "  mkdir -p ausdrucke && tavo print --jobs 4 examples/ -o ausdrucke/\n"
          "  tavo print --blank 57 2012 -o svz_2012_leer.pdf\n")
      .laufMitPlugin(befehlPrint);
}

}  // namespace cli
}  // namespace tavo
