#ifndef TAVO_DRUCK_DRUCK_H_
#define TAVO_DRUCK_DRUCK_H_

// The print engine: a template document, checked once and prepared as a
// Formular, drawn with a case's values into a PDF/A-1b document.
// docs/druck.md says which field of a case fills which box.
//
// A Formular is immutable and may be shared by threads; a PdfDokument belongs
// to one thread at a time. Texts are ISO 8859-15 bytes throughout; the fonts
// (Liberation Sans and Mono, embedded) are used in that encoding, so every
// character of it prints. Failures are values: false and a message naming
// the template and, for a template fault, the element and its line.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavo/druck/vorlage.h"
#include "tavo/steuerfall.h"

namespace tavo {
namespace druck {

// A case's values as the templates name them.
struct Werte {
  // By the Kennzahl's number without leading zeros: the field "09" is "9".
  std::map<std::string, std::string> kennzahlen;  // "81" -> "10000"
  std::map<std::string, std::string> quellen;     // "SATZ_4_AZ_ZEITRAUM" -> "03"
  // The case was transmitted to the tax administration. Only then do the
  // forms say so in their footer; no case file can say it today.
  bool uebermittelt = false;
  // The day of the print (TTMMJJJJ): the creation date in the forms' footer
  // where the case gives no ERSTELLUNGS_DATUM.
  std::string druckDatum;
};

// The values of `fall`: every field under its name (a Kennzahl's under its
// number), the first occurrence where a name repeats; the period code and
// year as SATZ_4_AZ_ZEITRAUM and SATZ_4_AZ_JAHR; the tax office's number as
// FINANZAMT_NUMMER; as druckDatum `heute` (TTMMJJJJ; empty: today's local
// date).
Werte werteAus(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
               const std::string& heute = std::string());

// A value the print shows cut: longer than its field allows or wider than
// its box. Texts in ISO 8859-15.
struct Kuerzung {
  int seite = 0;         // page of the form, from 1
  std::string feld;      // the template's name of the field, else its element and line
  std::string quelle;    // what fills it: "Kz 81", a source name, sources joined by '+', or
                         // for a computed amount its box's name
  std::string wert;      // the whole value
  std::string gedruckt;  // what the print shows of it
};

// A template checked and prepared for drawing.
class Formular;

// An amount the template computes instead of taking it from the case: a tax
// from its base, a total carried or summed.
struct BerechneterBetrag {
  std::string name;               // the template's name of the amount ("uebertrag1")
  std::optional<long long> cent;  // as the print shows it; empty where it shows none
};

// The computed amounts of `formular` filled with `werte`, in the order the
// template defines them: what the print draws into their boxes.
std::vector<BerechneterBetrag> berechneBetraege(const Formular& formular, const Werte& werte);

// Checks the template below `wurzel` (as leseVorlage gave it) and prepares
// it. Null with a message when it names an unknown element, style or
// configuration value, lacks or garbles a position, puts an element off its
// page, or refers to something it does not define. `name` is the template's
// file name.
std::shared_ptr<const Formular> bereiteVor(const Element& wurzel, const std::string& name,
                                           std::string* fehler);

// The number of pages a Formular draws for a case (without a findings page).
int seitenAnzahl(const Formular& formular);

// Where the fonts and the colour profile are found: the folders given when
// the library was built, else the usual Debian places; TAVO_DRUCK_SCHRIFTEN
// and TAVO_DRUCK_ICC (environment) take precedence.
struct Ressourcen {
  std::string schriftenOrdner;  // holds LiberationSans-*.ttf and LiberationMono-*.ttf
  std::string iccProfil;        // an sRGB ICC profile of version 2
  // The places in use; false with a message when a font or the profile is
  // missing.
  static bool finde(Ressourcen* ressourcen, std::string* fehler);
};

// The values of `werte` that a print of `formular` shows cut, without
// drawing a document (e.g. for a form page that shows them beside the
// fields). False with a message when the fonts cannot be loaded.
bool findeKuerzungen(const Formular& formular, const Werte& werte, const Ressourcen& ressourcen,
                     std::vector<Kuerzung>* kuerzungen, std::string* fehler);

// One row of the findings page of a draft; ISO 8859-15, any may be empty
// (a row with only `meldung` is a note about the whole return).
struct BefundZeile {
  std::string zeile;        // the line of the case file
  std::string kz;           // the Kennzahl or field name
  std::string bezeichnung;  // its label on the form
  std::string wert;         // the value as the file holds it
  std::string meldung;
};

// One PDF document being drawn. The fonts, the colour profile and the
// drawing of each form's own content are made once per process and shared
// by every document (any thread); what a document adds is its values.
class PdfDokument {
 public:
  explicit PdfDokument(const Ressourcen& ressourcen);
  ~PdfDokument();
  PdfDokument(const PdfDokument&) = delete;
  PdfDokument& operator=(const PdfDokument&) = delete;

  // Appends the pages of `formular` filled with `werte`, or empty when
  // `werte` is null. With findings (`befunde` not empty) every page carries
  // the mark "Entwurf - nicht plausibel" and a last page shows them as a
  // table under `ueberschrift`. The document information is taken from the
  // first template drawn. The document keeps every form it draws alive.
  // Every value shown cut is added to `kuerzungen` (when not null) and, on a
  // findings page, listed after the findings.
  bool fuegeHinzu(const Formular& formular, const Werte* werte,
                  const std::vector<BefundZeile>& befunde, const std::string& ueberschrift,
                  std::string* fehler, std::vector<Kuerzung>* kuerzungen = nullptr);

  // The finished document as bytes, or into the file at `pfad`. A document
  // is finished once; false with a message.
  bool alsBytes(std::string* ziel, std::string* fehler);
  bool speichere(const std::string& pfad, std::string* fehler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace druck
}  // namespace tavo

#endif  // TAVO_DRUCK_DRUCK_H_
