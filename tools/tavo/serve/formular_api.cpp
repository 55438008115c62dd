/*
 * Answers the page's requests about a form: which kinds and periods there are, how a form is laid
 * out, and validating, computing, loading, saving and printing a case. A case sent as JSON goes
 * through leseFall, which turns it into case file text and reads that back; pruefeFall then has
 * the session check it before validiere, rechne or drucke use the result. Years covered by the
 * plug-in are laid out and printed from its templates, the host's own years from a table of lines
 * and as an overview. Prepared print forms are shared between requests in a map guarded by a
 * mutex.
 */
#include "serve/formular_api.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>

#include "fall_ausgabe.h"
#include "nachrechnung_ausgabe.h"
#include "serve/fall_json.h"
#include "tavo/druck/druck.h"
#include "tavo/druck/uebersicht.h"
#include "tavo/druck/vorlage.h"
#include "tavo/fall_leser.h"
#include "tavo/feld_format.h"
#include "tavo/feld_schluessel.h"
#include "tavo/formular.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/meldungen.h"
#include "tavo/nachrechnung.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/regeln/jahres_tabelle.h"
#include "tavo/sitzung/feldinfo_json.h"
#include "tavo/sitzung/json_schreiber.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace serve {

using tavo::host::FallEintrag;
using tavo::host::FallLeser;
using tavo::host::latin9ToUtf8;
using tavo::sitzung::FormularAufbau;
using tavo::sitzung::JsonSchreiber;
using tavo::tavoplugin::iface::IFeldInfoDatenService;
namespace basis = tavo::tavobasis;

namespace {

// The period codes a person can choose per kind: the months and quarters of
// an advance return, the code 00 of the application with the special
// prepayment.
const std::vector<std::string>& getZeitraumCodes(int unterfallart) {
  // Static, because the caller gets a reference. A kind other than 57 and 58 gets the empty list,
  // so getFormular finds no valid period for it and answers 404.
  static const std::vector<std::string> kVoranmeldung = {"01", "02", "03", "04", "05", "06",
                                                         "07", "08", "09", "10", "11", "12",
                                                         "41", "42", "43", "44"};
  static const std::vector<std::string> kDauerfrist = {"00"};
  static const std::vector<std::string> kKeine;
  return unterfallart == 58 ? kVoranmeldung : unterfallart == 57 ? kDauerfrist : kKeine;
}

// Exact length and ASCII digits only, so that std::stoi and substr on a text that passed cannot
// throw for the short lengths used here.
bool istZiffern(const std::string& text, std::size_t laenge) {
  if (text.size() != laenge) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// How the page shows a field of this format: an amount in euros and cents,
// whole euros, a check box, or text.
const char* getEingabeArt(const tavo::tavoplugin::iface::IFeldFormat* format) {
  // A dynamic_cast of a null pointer gives null, so a field without a format falls through to
  // "text".
  if (const auto* z = dynamic_cast<const basis::FeldFormatZahl*>(format)) {
    return z->getNachkommastellen() > 0 ? "betrag" : "euro";
  }
  if (dynamic_cast<const basis::FeldFormatJa*>(format) != nullptr ||
      dynamic_cast<const basis::FeldFormatJaNein*>(format) != nullptr) {
    return "ankreuz";
  }
  return "text";
}

// Takes off one line end at most: the formatters' lines are put into a body or a list here, not
// written one below the other.
std::string ohneZeilenende(std::string zeile) {
  if (!zeile.empty() && zeile.back() == '\n') zeile.pop_back();
  return zeile;
}

}  // namespace

FormularApi::FormularApi(const tavo::sitzung::Sitzung& sitzung) : sitzung_(sitzung) {}

// Gives null with the reason in `text` when there is no layout. getFormular turns that into an
// error; pruefeFall and ladeDatei pass the null on and go on without a layout.
const FormularAufbau* FormularApi::getAufbau(int unterfallart, const std::string& zeitraum,
                                             std::string* text) const {
  return sitzung_.findeAufbau(unterfallart, Veranlagungszeitraum(zeitraum, "YYYYZZ"), text);
}

Antwort FormularApi::fehler(int status, const std::string& text) {
  JsonSchreiber j;
  j.beginObjekt().schluessel("error").wert(text).endeObjekt();
  Antwort a;
  a.status = status;
  a.koerper = j.text();
  return a;
}

Antwort FormularApi::getArten() const {
  JsonSchreiber j;
  j.beginObjekt().schluessel("arten").beginListe();
  for (int art : {58, 57}) {
    j.beginObjekt();
    j.schluessel("unterfallart").wert(art);
    j.schluessel("jahre").beginListe();
    // The plug-in's years, then the host's own.
    std::vector<int> jahre = sitzung_.getJahre(art);
    // A host year is added only when the table covers it for this kind and the plug-in has not
    // listed it already, so no year gets in twice through this loop. Host years go to the end, and
    // the list is not sorted afterwards.
    for (int jahr = tavo::regeln::kErstesHostJahr; jahr <= tavo::regeln::kLetztesHostJahr; ++jahr) {
      if (tavo::regeln::deckt(art, jahr) &&
          std::find(jahre.begin(), jahre.end(), jahr) == jahre.end())
        jahre.push_back(jahr);
    }
    for (const int jahr : jahre) j.wert(jahr);
    j.endeListe();
    j.schluessel("zeitraeume").beginListe();
    for (const std::string& code : getZeitraumCodes(art)) j.wert(code);
    j.endeListe();
    j.endeObjekt();
  }
  j.endeListe().endeObjekt();
  Antwort a;
  a.koerper = j.text();
  return a;
}

// Expects what getFormular has checked: six digits whose last two are a period code of this kind.
// The rows of the table are flat; the loop below groups them into sections and lines while
// writing, so the nesting of the JSON depends on the flags it keeps.
Antwort FormularApi::getHostFormular(int art, const std::string& zeitraum) {
  const int code = std::stoi(zeitraum.substr(4));
  // Maps the period to its last month: quarter 42 gives (42 - 40) * 3 = 6, month 03 gives 3. Kind
  // 57 has the code 00, which names no month, and takes 12.
  const int monat = art == 57 ? 12 : code >= 41 ? (code - 40) * 3 : code;
  // Year and month as one number: for 201142 this is 2011 * 100 + 6 = 201106.
  const int jahrMonat = std::stoi(zeitraum.substr(0, 4)) * 100 + monat;
  const std::vector<const tavo::regeln::JahresZeile*> zeilen =
      tavo::regeln::getJahresZeilen(art, jahrMonat);
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("unterfallart").wert(art);
  j.schluessel("zeitraum").wert(zeitraum);
  j.schluessel("vordrucke").beginListe().wert(art == 58 ? "USt1A" : "USt1H").endeListe();
  j.schluessel("quelle").wert("host");
  j.schluessel("abgeleitet").wahrheit(tavo::regeln::istAbgeleitet(art, jahrMonat));
  j.schluessel("abschnitte").beginListe();
  // The fields without a line (the return's own data) first, then the lines
  // of the form in order; a base and its tax share their line.
  bool offen = false;
  // Whether the open section is the one with numbered lines. It goes from false to true once and
  // never back, so there are at most two sections; a row without a number that came after a
  // numbered one would stay in the second.
  bool mitZeilen = false;
  // The line object now open: -1 for none, -2 for one without a number, otherwise its number.
  int letzteZeile = -1;
  for (const tavo::regeln::JahresZeile* z : zeilen) {
    if (!offen || (z->zeile != 0 && !mitZeilen)) {
      // Closes the field list, the line, the list of lines and the section, in that order. An open
      // section has an open line by now, because the row that opened the section went on to open a
      // line as well.
      if (offen) j.endeListe().endeObjekt().endeListe().endeObjekt();
      mitZeilen = z->zeile != 0;
      j.beginObjekt().schluessel("titel").wert(mitZeilen
                                                   ? "Zeilen des Vordrucks " + zeitraum.substr(0, 4)
                                                   : std::string("Angaben zur Anmeldung"));
      j.schluessel("zeilen").beginListe();
      offen = true;
      // The old line was closed together with its section; without this reset the next step would
      // close it a second time.
      letzteZeile = -1;
    }
    if (z->zeile == 0 || z->zeile != letzteZeile) {
      if (letzteZeile != -1) j.endeListe().endeObjekt();
      j.beginObjekt();
      // A derived line number is shown in brackets, as in "(5)".
      j.schluessel("nummer").wert(z->zeile == 0        ? std::string()
                                  : z->zeileAbgeleitet ? "(" + std::to_string(z->zeile) + ")"
                                                       : std::to_string(z->zeile));
      j.schluessel("text").wert(latin9ToUtf8(z->text));
      j.schluessel("felder").beginListe();
      // Must differ from -1, or the next row would take the line without a number as closed and
      // leave its brackets open.
      letzteZeile = z->zeile == 0 ? -2 : z->zeile;
    }
    // Stands for kText as it is; kDatum changes only the length.
    const char* eingabe = "text";
    long laenge = 90;
    switch (z->art) {
      case tavo::regeln::WertArt::kBetragEuro: eingabe = "euro", laenge = 14; break;
      case tavo::regeln::WertArt::kBetragCent:
      case tavo::regeln::WertArt::kSteuer: eingabe = "betrag", laenge = 15; break;
      case tavo::regeln::WertArt::kKennzeichen: eingabe = "ankreuz", laenge = 1; break;
      case tavo::regeln::WertArt::kDatum: laenge = 10; break;
      case tavo::regeln::WertArt::kText: break;
    }
    j.beginObjekt();
    j.schluessel("name").wert(z->kz).schluessel("kennzahl").wert(z->kz);
    j.schluessel("art").wert(eingabe).schluessel("maxLaenge").wert(laenge);
    j.schluessel("format");
    // Only a check box carries a format object here; the page gets null for the other fields.
    if (z->art == tavo::regeln::WertArt::kKennzeichen) {
      j.beginObjekt().schluessel("jaWert").wert("1").endeObjekt();
    } else {
      j.null();
    }
    j.endeObjekt();
  }
  // Closes what the last row left open. With no rows at all neither condition holds and
  // `abschnitte` is an empty list.
  if (letzteZeile != -1) j.endeListe().endeObjekt();
  if (offen) j.endeListe().endeObjekt();
  j.endeListe().endeObjekt();
  Antwort a;
  a.koerper = j.text();
  return a;
}

// Answers 400 when the parameters are not digits of the right length, 404 when the kind, the
// period or the year is not supported, and 500 when the plug-in's data or layout cannot be had.
Antwort FormularApi::getFormular(const std::string& artText, const std::string& zeitraum) const {
  // Comes before the conversions, since std::stoi and substr below rely on it.
  if (!istZiffern(artText, 2) || !istZiffern(zeitraum, 6)) {
    return fehler(400, tavo::host::formatMeldung(tavo::host::Meldung::kArtUndZeitraumFehlen));
  }
  const int art = std::stoi(artText);
  const int jahr = std::stoi(zeitraum.substr(0, 4));
  const std::vector<std::string>& codes = getZeitraumCodes(art);
  std::string text;
  // Catches a code that is well formed but does not belong to the kind, such as 13, or 01 for kind
  // 57, as well as a kind that has no codes.
  if (std::find(codes.begin(), codes.end(), zeitraum.substr(4)) == codes.end()) {
    return fehler(404, tavo::host::formatMeldung(tavo::host::Meldung::kArtNichtUnterstuetzt,
                                                 {artText, zeitraum}));
  }
  const tavo::sitzung::Ziel& ziel = sitzung_.findeZiel(art, jahr);
  if (ziel.status != tavo::sitzung::Status::kOk) return fehler(404, ziel.fehler);
  // The page lays out the plug-in's forms from their templates; the host's
  // years have none here.
  if (ziel.quelle == tavo::sitzung::Quelle::kHost) return getHostFormular(art, zeitraum);
  const IFeldInfoDatenService* feldInfo = sitzung_.findeFeldInfo(art, jahr, &text, nullptr);
  if (feldInfo == nullptr) return fehler(500, text);
  const FormularAufbau* aufbau = getAufbau(art, zeitraum, &text);
  if (aufbau == nullptr) return fehler(500, text);

  const Unterfallart ufa(art);
  // The field information is asked for by year alone, while the layout above was looked up with
  // the whole period.
  const Veranlagungszeitraum vz(jahr, "YYYY");
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("unterfallart").wert(art);
  j.schluessel("zeitraum").wert(zeitraum);
  // An exception may leave the JSON half written. That does no harm, because the answer is filled
  // only after the block and the handler returns a new one.
  try {
    j.schluessel("vordrucke").beginListe();
    for (const tavo::common::Formular& f : feldInfo->getVordrucke(ufa, vz)) {
      j.wert(latin9ToUtf8(f.getVordruckName()));
    }
    j.endeListe();
    j.schluessel("abschnitte").beginListe();
    // Names already written, across all sections. Computed entries are kept under "ber:" and so do
    // not hide an input field of the same name.
    std::set<std::string> gezeigt;
    for (const tavo::sitzung::FormularAbschnitt& abschnitt : aufbau->getAbschnitte()) {
      j.beginObjekt().schluessel("titel").wert(latin9ToUtf8(abschnitt.ueberschrift));
      j.schluessel("zeilen").beginListe();
      // Has to be a reference: the address of `zeile` is compared with the line findeZeile
      // returns, so with a copy no input field would match and all of them would be left out.
      for (const tavo::sitzung::FormularZeile& zeile : abschnitt.zeilen) {
        j.beginObjekt();
        j.schluessel("nummer").wert(latin9ToUtf8(zeile.nummer));
        j.schluessel("text").wert(latin9ToUtf8(zeile.text));
        j.schluessel("felder").beginListe();
        for (const tavo::sitzung::FormularEintrag& e : zeile.eintraege) {
          // Such an entry needs no lookup in the field information and gets neither length nor
          // format, as nothing is typed into it.
          if (e.art == tavo::sitzung::FormularEintrag::Art::kBerechnet) {
            // Shown, not filled in: its amount comes with /api/rechnung.
            if (!gezeigt.insert("ber:" + e.name).second) continue;
            j.beginObjekt();
            j.schluessel("name").wert(latin9ToUtf8(e.name));
            j.schluessel("kennzahl").wert(std::string());
            j.schluessel("art").wert("berechnet");
            j.endeObjekt();
            continue;
          }
          const bool istKennzahl = e.art == tavo::sitzung::FormularEintrag::Art::kKennzahl;
          // Kennzahlen are named with two digits in a case ("09").
          const std::string name = istKennzahl && e.name.size() == 1 ? "0" + e.name : e.name;
          // A field drawn in several places is filled in once, where the
          // layout shows it first.
          if (aufbau->findeZeile(name) != &zeile || !gezeigt.insert(name).second) continue;
          tavo::data::KennzahlMetaInformation info;
          // The lookup takes the name in the two-digit form of a case and in the plug-in's own
          // character set; it is converted to UTF-8 only when written.
          if (!feldInfo->getKennzahlMetaInformation(ufa, vz, FeldSchluessel(0, name, 0, 0), info)) {
            continue;  // the template shows a field this year does not have
          }
          j.beginObjekt();
          j.schluessel("name").wert(latin9ToUtf8(name));
          // Keeps the number as the template has it: an entry "9" is written with the name "09"
          // and the Kennzahl "9". A field that is no Kennzahl gets an empty text.
          j.schluessel("kennzahl").wert(istKennzahl ? latin9ToUtf8(e.name) : std::string());
          j.schluessel("art").wert(getEingabeArt(info.getFormat().get()));
          j.schluessel("bezeichnung").wert(latin9ToUtf8(aufbau->getBezeichnung(name)));
          j.schluessel("maxLaenge").wert(info.getMaxLaenge());
          j.schluessel("format");
          if (info.getFormat() != nullptr) {
            j.beginObjekt();
            tavo::sitzung::schreibeMitglieder(
                j, tavo::sitzung::getFormatMitglieder(*info.getFormat()));
            j.endeObjekt();
          } else {
            j.null();
          }
          j.endeObjekt();
        }
        j.endeListe().endeObjekt();
      }
      j.endeListe().endeObjekt();
    }
    j.endeListe();
  } catch (const std::exception& e) {
    return fehler(500, latin9ToUtf8(e.what()));
  }
  j.endeObjekt();
  Antwort a;
  a.koerper = j.text();
  return a;
}

// Runs the JSON through the same reader as an uploaded file, so both meet the same checks. On
// false `*antwort` holds the 400 to return; `*datei` may be filled even then, when the text was
// built but the reader refused it.
bool FormularApi::leseFall(const std::string& json, std::string* datei, FallEintrag* eintrag,
                           Antwort* antwort) const {
  std::string text;
  if (!formatiereFallDatei(json, datei, &text)) {
    *antwort = fehler(400, text);
    return false;
  }
  const std::unique_ptr<FallLeser> leser = FallLeser::ausText(*datei);
  // Three ways to fail: no entry at all, an entry that is no case, or a case that could not be
  // built. The reader's own message is preferred, and a general one used when it left none.
  if (!leser->naechster(eintrag) || eintrag->art != FallEintrag::Art::kFall ||
      eintrag->fall == nullptr) {
    *antwort = fehler(400, eintrag->fehler.empty()
                               ? tavo::host::formatMeldung(tavo::host::Meldung::kFallUnlesbar)
                               : eintrag->fehler);
    return false;
  }
  return true;
}

// On true `p` holds the entry, the session's result and the layout; on false `*antwort` is the
// answer to return and `p` must not be used. Findings do not make it false, since a case with
// errors has still been checked.
bool FormularApi::pruefeFall(const std::string& json, const tavo::sitzung::Optionen& optionen,
                             Pruefung* p, Antwort* antwort) const {
  std::string datei;
  if (!leseFall(json, &datei, &p->eintrag, antwort)) return false;
  auto& fall = *p->eintrag.fall;
  p->ergebnis = sitzung_.pruefe(fall, optionen);
  // What the case asks for and the session does not offer is answered with 400, a check that broke
  // down with 500.
  switch (p->ergebnis.status) {
    case tavo::sitzung::Status::kOk: break;
    case tavo::sitzung::Status::kNichtUnterstuetzt:
    case tavo::sitzung::Status::kKeinDienst:
      *antwort = fehler(400, p->ergebnis.fehler);
      return false;
    case tavo::sitzung::Status::kFehlgeschlagen:
    case tavo::sitzung::Status::kKeinSpeicher:
      *antwort = fehler(500, p->ergebnis.fehler);
      return false;
  }
  std::string text;
  // The layout is optional here: when there is none, `aufbau` is null, the reason in `text` is
  // dropped and the case still counts as checked.
  p->aufbau =
      getAufbau(fall.getUnterfallart().getCode(), fall.getVeranlagungszeitraum().getWert(), &text);
  return true;
}

// A case with findings is a normal answer with the findings in its body; an error answer comes
// only from pruefeFall.
Antwort FormularApi::validiere(const std::string& json) const {
  Antwort a;
  Pruefung p;
  if (!pruefeFall(json, tavo::sitzung::Optionen(), &p, &a)) return a;
  // Gets the result by pointer and runs before the findings are formatted; what it returns goes to
  // the formatter with them.
  const cli::Regelquelle regeln = cli::uebernimmHostBefunde(&p.ergebnis);
  // Points into `p`, which lives until the body has been built.
  const tavo::nachrechnung::Nachrechnung* nr =
      p.ergebnis.nachrechnung ? &*p.ergebnis.nachrechnung : nullptr;
  a.koerper = ohneZeilenende(cli::formatiereFallJson(
      "form", p.eintrag, p.ergebnis.code, p.ergebnis.befunde, false, p.aufbau, nr, regeln));
  return a;
}

Antwort FormularApi::rechne(const std::string& json) const {
  Antwort a;
  Pruefung p;
  tavo::sitzung::Optionen optionen;
  // The dereference of `nachrechnung` further down relies on this option.
  optionen.nachrechnung = true;
  // For the host's years the findings (the comparison of Kz 83 among them)
  // come with the validation; here only the computation.
  if (!pruefeFall(json, optionen, &p, &a)) return a;
  const tavo::nachrechnung::Nachrechnung& n = *p.ergebnis.nachrechnung;
  JsonSchreiber j;
  j.beginObjekt().schluessel("arithmetic");
  cli::schreibeErgebnisJson(j, n);
  j.schluessel("findings").beginListe();
  cli::schreibeBefundeJson(j, p.eintrag, nullptr, &n, p.aufbau);
  j.endeListe();
  // The amounts the print computes (taxes of their bases, totals), so that
  // the page shows what the print will.
  j.schluessel("druck").beginListe();
  // Receives the reason when there is no print form, but it is not reported: `druck` then stays an
  // empty list and the computation is still answered.
  std::string text;
  const auto formular =
      getDruckFormular(p.eintrag.fall->getUnterfallart().getCode(),
                       p.eintrag.fall->getVeranlagungszeitraum().getWert(), &text);
  if (formular != nullptr) {
    for (const tavo::druck::BerechneterBetrag& b :
         tavo::druck::berechneBetraege(*formular, tavo::druck::werteAus(*p.eintrag.fall))) {
      j.beginObjekt().schluessel("name").wert(latin9ToUtf8(b.name)).schluessel("cent");
      // An amount that could not be had is written as null, so that the page can tell it from
      // zero.
      if (b.cent) {
        j.wert(*b.cent);
      } else {
        j.null();
      }
      j.endeObjekt();
    }
  }
  j.endeListe().endeObjekt();
  a.koerper = j.text();
  return a;
}

// Every entry the reader delivers becomes one result, a validation or an error, in the order of
// the file. The case itself is returned for the form only when the file holds exactly one.
Antwort FormularApi::ladeDatei(const std::string& dateiname, const std::string& inhalt) const {
  const std::unique_ptr<FallLeser> leser = FallLeser::ausText(inhalt);
  JsonSchreiber j;
  j.beginObjekt().schluessel("file").wert(dateiname);
  j.schluessel("results").beginListe();
  std::string ersterFall;
  int faelle = 0;
  FallEintrag e;
  while (leser->naechster(&e)) {
    // A file that is no case file at all is refused as a whole; one that
    // breaks off keeps the results of the cases before the fault.
    if (e.art == FallEintrag::Art::kDateiFehler && faelle == 0) {
      // The reader leaves the line at 0 when it has none to give; the message then names only the
      // file.
      const std::string wo = e.fehlerZeile > 0
                                 ? tavo::host::formatMeldung(tavo::host::Meldung::kZeilenAngabe,
                                                             {std::to_string(e.fehlerZeile)})
                                 : std::string();
      return fehler(400, dateiname + ": " + wo + e.fehler);
    }
    const bool istFall = e.art == FallEintrag::Art::kFall;
    // Counts cases that could not be built as well. A file with one good and one broken case
    // therefore has two, and no case is offered for the form.
    if (istFall) ++faelle;
    std::string zeile;
    // Starts with the reader's message and is replaced when the session refuses the case. It is
    // read only if no result line was made, so what getAufbau may write into it does not show.
    std::string text = e.fehler;
    if (istFall && e.fall != nullptr) {
      const tavo::sitzung::Ziel& ziel = sitzung_.findeZiel(
          e.fall->getUnterfallart().getCode(), e.fall->getVeranlagungszeitraum().getJahr());
      // Kept before it is known whether a second case follows; the count after the loop decides if
      // it is used. A supported kind and year suffice, so a case whose check finds faults can
      // still be opened and corrected.
      if (ziel.status == tavo::sitzung::Status::kOk && faelle == 1) {
        ersterFall = formatiereFallObjekt(*e.fall);
      }
      // Uses the target found above, so that the check runs against the same one.
      tavo::sitzung::Ergebnis ergebnis = sitzung_.pruefe(ziel, *e.fall, tavo::sitzung::Optionen());
      if (ergebnis.status == tavo::sitzung::Status::kOk) {
        const FormularAufbau* aufbau =
            getAufbau(e.fall->getUnterfallart().getCode(),
                      e.fall->getVeranlagungszeitraum().getWert(), &text);
        const cli::Regelquelle regeln = cli::uebernimmHostBefunde(&ergebnis);
        zeile = cli::formatiereFallJson(
            dateiname, e, ergebnis.code, ergebnis.befunde, false, aufbau,
            ergebnis.nachrechnung ? &*ergebnis.nachrechnung : nullptr, regeln);
      } else {
        text = ergebnis.fehler;
      }
    }
    // Still empty when the entry is no case, the case could not be built, or the check did not end
    // with kOk; an error result takes its place.
    if (zeile.empty()) {
      const long wo = istFall && e.fehlerZeile == 0 ? e.zeile : e.fehlerZeile;
      zeile = cli::formatiereFehlerJson(dateiname, istFall ? e.nummer : 0, wo, text);
    }
    // The text is finished JSON already and goes in as it is; written as a value it would be
    // quoted once more.
    j.roh(ohneZeilenende(zeile));
  }
  j.endeListe();
  j.schluessel("fall");
  if (faelle == 1 && !ersterFall.empty()) {
    j.roh(ersterFall);
  } else {
    j.null();
  }
  j.endeObjekt();
  Antwort a;
  a.koerper = j.text();
  return a;
}

// Returns the very text the reader has just accepted. The session does not check it, so an
// unfinished case can be saved and opened again later.
Antwort FormularApi::getFallDatei(const std::string& json) const {
  Antwort a;
  std::string datei;
  FallEintrag e;
  if (!leseFall(json, &datei, &e, &a)) return a;
  a.typ = "application/xml; charset=utf-8";
  a.koerper = std::move(datei);
  a.dateiname = "steuerfall.xml";
  return a;
}

// Fetches, reads and prepares the template once per kind and period and shares the result. Null
// comes with the reason in `text`; a failure is not remembered, so the next request tries again.
std::shared_ptr<const tavo::druck::Formular> FormularApi::getDruckFormular(
    int unterfallart, const std::string& zeitraum, std::string* text) const {
  const auto schluessel = std::make_pair(unterfallart, zeitraum);
  {
    // The lock covers only the lookup and not the preparation below, so a slow template does not
    // hold up requests for other forms.
    std::lock_guard<std::mutex> sperre(mutex_);
    const auto it = druckFormulare_.find(schluessel);
    if (it != druckFormulare_.end()) return it->second;
  }
  tavo::druck::VorlagenDokument dokument;
  tavo::druck::Element wurzel;
  // Reading starts only when fetching has succeeded, because it works on the bytes and the file
  // name in `dokument`.
  if (!tavo::druck::holeVorlage(sitzung_.plugin(), unterfallart,
                                Veranlagungszeitraum(zeitraum, "YYYYZZ"), &dokument, text) ||
      !tavo::druck::leseVorlage(dokument.bytes, dokument.info.dateiname, &wurzel, text)) {
    return nullptr;
  }
  std::shared_ptr<const tavo::druck::Formular> formular =
      tavo::druck::bereiteVor(wurzel, dokument.info.dateiname, text);
  if (formular == nullptr) return nullptr;
  std::lock_guard<std::mutex> sperre(mutex_);
  // Two requests may have prepared the same form at once. emplace leaves an entry that is already
  // there alone, so both return the one stored first.
  return druckFormulare_.emplace(schluessel, std::move(formular)).first->second;
}

// The case is checked first, but findings do not stop the print. The form to draw is the overview
// for a host year and the prepared template otherwise; after that both take the same way through
// the PDF document.
Antwort FormularApi::drucke(const std::string& json) const {
  Antwort a;
  Pruefung p;
  if (!pruefeFall(json, tavo::sitzung::Optionen(), &p, &a)) return a;
  const auto& fall = *p.eintrag.fall;
  tavo::druck::Ressourcen ressourcen;
  std::string text;
  if (!tavo::druck::Ressourcen::finde(&ressourcen, &text)) return fehler(500, text);
  // The host's years have no template of the official form: their overview.
  const bool host = p.ergebnis.quelle == tavo::sitzung::Quelle::kHost;
  std::shared_ptr<const tavo::druck::Formular> formular;
  if (host) {
    // The overview is drawn from the session's computation, handed over in the form the rules use.
    // It is built for this case and not put into the shared map, unlike the template forms.
    tavo::regeln::Pruefung pruefung;
    pruefung.nachrechnung = *p.ergebnis.nachrechnung;
    pruefung.abgeleitet = p.ergebnis.abgeleitet;
    formular = tavo::druck::bereiteUebersichtVor(fall, pruefung, &text);
  } else {
    formular = getDruckFormular(fall.getUnterfallart().getCode(),
                                fall.getVeranlagungszeitraum().getWert(), &text);
  }
  if (formular == nullptr) return fehler(500, text);
  const cli::Regelquelle regeln = cli::uebernimmHostBefunde(&p.ergebnis);
  // The computation goes with the findings only for a host year; for the plug-in's years the
  // pointer stays null.
  const tavo::nachrechnung::Nachrechnung* nr =
      host && p.ergebnis.nachrechnung ? &*p.ergebnis.nachrechnung : nullptr;
  // A case with findings is printed as a draft, its findings (as validate
  // writes them) on a last page.
  std::vector<tavo::druck::BefundZeile> befunde;
  std::string ueberschrift;
  // For a case that passed, the findings and the heading both stay empty.
  if (!p.ergebnis.isBestanden()) {
    befunde = cli::formatiereBefundZeilen(p.eintrag, p.ergebnis.code, &p.ergebnis.befunde, p.aufbau,
                                          nr, regeln);
    ueberschrift = "Befunde: Unterfallart " + std::to_string(fall.getUnterfallart().getCode()) +
                   ", Zeitraum " + fall.getVeranlagungszeitraum().getWert();
  }
  const tavo::druck::Werte werte = tavo::druck::werteAus(fall);
  tavo::druck::PdfDokument dokument(ressourcen);
  // The pages have to be added before the bytes are taken. If either step fails, a new error
  // answer is returned and whatever `a.koerper` holds is dropped.
  if (!dokument.fuegeHinzu(*formular, &werte, befunde, ueberschrift, &text) ||
      !dokument.alsBytes(&a.koerper, &text)) {
    return fehler(500, text);
  }
  a.typ = "application/pdf";
  a.dateiname = "steuerfall.pdf";
  return a;
}

}  // namespace serve
}  // namespace tavo
