// The transfer format's mapping onto a case, written once: the tables below
// are what docs/transfer-format.md shows.

#include "uebertragung.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fall_text.h"
#include "tavo/aehnlichkeit.h"
#include "tavo/meldungen.h"

namespace tavo {
namespace host {
namespace uebertragung {
namespace {

// One row of a mapping: the element's local name and the field it fills. In kAdresse the field is
// only the part after the block's prefix; in the other tables it is complete.
struct Name {
  const char* element;
  const char* feld;
};

// DatenLieferant: the data supplier, the same for every return of its
// Anmeldungssteuern.
constexpr Name kLieferant[] = {
    {"Name", "DATENLIEFERANT_NAME"},       {"Strasse", "DATENLIEFERANT_STRASSE"},
    {"PLZ", "DATENLIEFERANT_PLZ"},         {"Ort", "DATENLIEFERANT_ORT"},
    {"Telefon", "DATENLIEFERANT_TELEFON"}, {"Email", "DATENLIEFERANT_EMAIL"},
};

// Berater, Unternehmer: an address; the field is the block's prefix and this.
constexpr Name kAdresse[] = {
    {"Bezeichnung", "BEZEICHNUNG"},
    {"Name", "NACHNAME"},
    {"Vorname", "VORNAME"},
    {"Namensvorsatz", "NAMENSVORSATZ"},
    {"Namenszusatz", "NAMENSZUSATZ"},
    {"Strasse", "STRASSE"},
    {"Hausnummer", "HAUSNUMMER"},
    {"HNrZusatz", "HSNR_ZUSATZ"},
    {"Anschriftenzusatz", "ANSCHRIFTEN_ZUSATZ"},
    {"PLZ", "PLZ"},
    {"AuslandsPLZ", "AUSLANDS_PLZ"},
    {"GrosskundenPLZ", "GROSSKUNDEN_PLZ"},
    {"Ort", "ORT"},
    {"Land", "LAND"},
    {"Postfach", "POSTFACH"},
    {"PostfachPLZ", "POSTFACH_PLZ"},
    {"PostfachOrt", "POSTFACH_ORT"},
    {"Telefon", "TELEFON"},
    {"Email", "EMAIL"},
};

// Mandant: the client as the adviser keeps it.
constexpr Name kMandant[] = {
    {"Name", "MANDANT_NAME"},
    {"Vorname", "MANDANT_VORNAME"},
    {"Mandantennummer", "MANDANT_NUMMER"},
    {"Bearbeiterkennzeichen", "MANDANT_BEARBEITER_KENNZEICHEN"},
};

// Which return an element stands for. The Unterfallart alone does not decide it: 57 occurs twice,
// and svz separates the two.
struct Anmeldung {
  const char* element;
  int unterfallart;
  bool svz;
};
constexpr Anmeldung kAnmeldungen[] = {
    {"Umsatzsteuervoranmeldung", 58, false},
    {"Dauerfristverlaengerung", 57, false},
    {"Umsatzsteuersondervorauszahlung", 57, true},
};

// Kennzahlen of every year, for "did you mean" only: any KzNN is read.
constexpr const char* kKennzahlen[] = {
    "09", "10", "21", "22", "23", "26", "29", "35", "36", "37", "38", "39", "41", "42", "43",
    "44", "45", "46", "47", "48", "49", "50", "52", "53", "59", "60", "61", "62", "63", "64",
    "65", "66", "67", "68", "69", "70", "73", "74", "76", "77", "78", "79", "80", "81", "83",
    "84", "85", "86", "87", "89", "90", "91", "93", "94", "95", "96", "98", "500"};

// Returns the field of the first row whose element matches exactly, upper and lower case included,
// or nullptr. The result points to a string literal, so it does not expire.
template <std::size_t N>
const char* suche(const Name (&tabelle)[N], std::string_view lokal) {
  for (const Name& n : tabelle) {
    if (lokal == n.element) return n.feld;
  }
  return nullptr;
}

// A plain value element: its text goes into the field named here.
Element feld(std::string f) {
  Element e;
  e.rolle = Rolle::kFeld;
  e.feld = std::move(f);
  return e;
}

// An element that is more than a plain value. Members other than rolle keep their defaults, and
// finde fills in those that the role needs.
Element rolle(Rolle r) {
  Element e;
  e.rolle = r;
  return e;
}

// KzNN: a Kennzahl of two or three digits; its field is the digits.
bool istKennzahl(std::string_view lokal) {
  // Four or five characters leave two or three digits after "Kz": "Kz09" and "Kz500" pass, "Kz9"
  // and "Kz0500" do not. The number need not be in kKennzahlen.
  if (lokal.size() < 4 || lokal.size() > 5 || lokal.compare(0, 2, "Kz") != 0) return false;
  for (std::size_t i = 2; i < lokal.size(); ++i) {
    if (lokal[i] < '0' || lokal[i] > '9') return false;
  }
  return true;
}

// The names offered as suggestions at a place. Fixed names are repeated from finde, so a name
// added there has to be added here too, or it is never suggested.
std::vector<std::string> namenVon(Ort ort) {
  std::vector<std::string> namen;
  // Takes rows of either table type, as Name and Anmeldung both have an element member.
  const auto alle = [&namen](const auto& tabelle) {
    for (const auto& n : tabelle) namen.push_back(n.element);
  };
  switch (ort) {
    case Ort::kAnmeldungssteuern:
      namen = {"DatenLieferant", "Erstellungsdatum", "Steuerfall"};
      break;
    case Ort::kLieferant: alle(kLieferant); break;
    case Ort::kSteuerfall:
      namen = {"Berater", "Mandant", "Unternehmer"};
      alle(kAnmeldungen);
      break;
    // The place does not say which block is open, so the names of both address forms are offered.
    case Ort::kAdresse:
      alle(kAdresse);
      alle(kMandant);
      break;
    case Ort::kAnmeldung:
      namen = {"Jahr", "Zeitraum", "Steuernummer", "WIdNr"};
      for (const char* kz : kKennzahlen) namen.push_back(std::string("Kz") + kz);
      break;
  }
  return namen;
}

}  // namespace

// Not returned by finde, which gives "Steuernummer" a role of its own in place of a field name.
const char kSteuernummerFeld[] = "SATZ_4_STEUERNUMMER";

// Decides what an element means at a given place; the same name can differ by place and block.
// praefix is read for Ort::kAdresse only, where it must be one of the three prefixes set in the
// Steuerfall branch and not null.
Element finde(Ort ort, std::string_view lokal, const char* praefix) {
  switch (ort) {
    case Ort::kAnmeldungssteuern:
      if (lokal == "DatenLieferant") return rolle(Rolle::kLieferant);
      if (lokal == "Erstellungsdatum") return feld("ERSTELLUNGS_DATUM");
      if (lokal == "Steuerfall") return rolle(Rolle::kSteuerfall);
      break;
    case Ort::kLieferant:
      if (const char* f = suche(kLieferant, lokal)) return feld(f);
      break;
    case Ort::kSteuerfall:
      for (const char* block : {"Berater", "Unternehmer", "Mandant"}) {
        if (lokal == block) {
          Element e = rolle(Rolle::kAdresse);
          // The first letters B, U and M differ, so one character is enough to choose the prefix.
          e.praefix = block[0] == 'B' ? "BERATER_" : block[0] == 'U' ? "UNTERNEHMER_" : "MANDANT_";
          return e;
        }
      }
      for (const Anmeldung& a : kAnmeldungen) {
        if (lokal == a.element) {
          Element e = rolle(Rolle::kAnmeldung);
          e.unterfallart = a.unterfallart;
          e.svz = a.svz;
          return e;
        }
      }
      break;
    case Ort::kAdresse:
      // kMandant holds complete field names, while the other two blocks put their prefix in front.
      // "Name" thus becomes MANDANT_NAME for a Mandant but BERATER_NACHNAME for a Berater.
      if (std::strcmp(praefix, "MANDANT_") == 0) {
        if (const char* f = suche(kMandant, lokal)) return feld(f);
      } else if (const char* f = suche(kAdresse, lokal)) {
        return feld(std::string(praefix) + f);
      }
      break;
    case Ort::kAnmeldung:
      if (lokal == "Jahr") return rolle(Rolle::kJahr);
      if (lokal == "Zeitraum") return rolle(Rolle::kZeitraum);
      if (lokal == "Steuernummer") return rolle(Rolle::kSteuernummer);
      if (lokal == "WIdNr") return feld("WIDNR");
      // The digits are the field name, leading zero included: "Kz09" fills "09".
      if (istKennzahl(lokal)) return feld(std::string(lokal.substr(2)));
      break;
  }
  // Nothing matched at this place: the caller gets a default Element, without a role or field set
  // here.
  return Element();
}

// Converts a value in place from its written form to the one the case holds. Only
// ERSTELLUNGS_DATUM changes; other fields pass as they are. On failure the value is left alone and
// the text names the element and the value.
bool wandleWert(const std::string& feld, const std::string& element, std::string* wert,
                std::string* fehler) {
  if (feld != "ERSTELLUNGS_DATUM") return true;
  // Refers to *wert itself. The reordered date is put together as a separate string before it is
  // assigned, so its parts are still read from the old value: "20110131" becomes "31" + "01" +
  // "2011".
  const std::string& w = *wert;
  bool ziffern = w.size() == 8;
  for (const char c : w) ziffern = ziffern && c >= '0' && c <= '9';
  if (!ziffern) {
    *fehler = formatMeldung(Meldung::kKeinDatum, {element, zitat(w)});
    return false;
  }
  *wert = w.substr(6, 2) + w.substr(4, 2) + w.substr(0, 4);
  return true;
}

// Compares only with names that are possible at this place, so a name that belongs elsewhere is
// not suggested.
std::string naechsterName(Ort ort, std::string_view lokal) {
  return findeAehnlichsten(std::string(lokal), namenVon(ort));
}

// What a message calls the place. An address or a return can be one of three elements, so these
// two get a general wording from the message texts instead of an element name.
std::string name(Ort ort) {
  switch (ort) {
    case Ort::kAnmeldungssteuern: return "Anmeldungssteuern";
    case Ort::kLieferant: return "DatenLieferant";
    case Ort::kSteuerfall: return "Steuerfall";
    case Ort::kAdresse: return formatMeldung(Meldung::kEineAdresse);
    case Ort::kAnmeldung: return formatMeldung(Meldung::kDieAnmeldung);
  }
  return "";
}

}  // namespace uebertragung
}  // namespace host
}  // namespace tavo
