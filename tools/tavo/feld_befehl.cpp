// tavo field and tavo forms: questions to the field-information service.

#include <algorithm>
#include <exception>
#include <list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "feld_beschreibung.h"
#include "jahres_felder.h"
#include "tavo/feld_format.h"
#include "tavo/feld_schluessel.h"
#include "tavo/formular.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/sitzung.h"
#include "tavo/sitzung/feldinfo_json.h"
#include "tavo/sitzung/formular_aufbau.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;
using tavo::sitzung::feldInfoJson;
using tavo::sitzung::FormularAbschnitt;
using tavo::sitzung::FormularAufbau;
using tavo::sitzung::FormularEintrag;
using tavo::sitzung::formulareJson;
using tavo::sitzung::FormularZeile;
using tavo::sitzung::getFeldInfoMitglieder;
using tavo::sitzung::getFormatMitglieder;
using tavo::sitzung::getFormularMitglieder;
using tavo::tavoplugin::iface::IFeldFormat;
using tavo::tavoplugin::iface::IFeldInfoDatenService;
namespace basis = tavo::tavobasis;

namespace {

// "FeldFormatZahl (N): laenge 13, ..." for the text output.
std::string formatText(const IFeldFormat& format) {
  // The order of the members matters here: the first two are the class and the type letter, and
  // the constructor arguments follow. m[1] is read as a string, so std::get throws
  // std::bad_variant_access if that slot ever holds another type.
  Mitglieder m = getFormatMitglieder(format);
  std::string text =
      fuerAnzeige(format.getKlasse()) + " (" + fuerAnzeige(std::get<std::string>(m[1].wert)) + ")";
  // Drops the two entries already written in front of the colon. A format without arguments then
  // leaves m empty and gives just "Class (T)" with no colon.
  m.erase(m.begin(), m.begin() + 2);
  return m.empty() ? text : text + ": " + mitgliederAlsZeile(m);
}

// The field-information service for the kind and year; null with a message.
const IFeldInfoDatenService* holeFeldInfo(const tavo::sitzung::Sitzung& sitzung, int ufa,
                                          int jahr) {
  // The message is reported here, so a caller that gets null returns kStatusFehler without a
  // second message.
  std::string fehler;
  const IFeldInfoDatenService* service = sitzung.findeFeldInfo(ufa, jahr, &fehler, nullptr);
  if (service == nullptr) meldeFehler(fehler);
  return service;
}

// Filled by the parser that fieldBefehl sets up and read by befehlField. nr1 and nr2 are long, but
// the option limits them to 0 to 999999999, which is why befehlField can narrow them to int
// without losing digits.
struct FieldOptionen {
  bool json = false;
  ArtUndJahr artJahr;
  std::string name;  // UTF-8, as given
  long nr1 = 0;
  long nr2 = 0;
};

struct FormsOptionen {
  bool json = false;
  ArtUndJahr artJahr;
};

// Whether the service knows a field of that name (key index 0, nr1 and nr2 0).
bool kenntFeld(const IFeldInfoDatenService& service, int ufa, int jahr, const std::string& name) {
  // Only the returned flag counts; the filled info is dropped.
  tavo::data::KennzahlMetaInformation info;
  try {
    return service.getKennzahlMetaInformation(Unterfallart(ufa), Veranlagungszeitraum(jahr, "YYYY"),
                                              FeldSchluessel(0, name, 0, 0), info);
  } catch (const std::exception&) {
    // A lookup that throws counts as an unknown name, so collecting names for a suggestion cannot
    // end the command before its own message is out.
    return false;
  }
}

// The names the service knows of the fields the year's form shows, as the
// service spells them (a form writes Kz 9 without its leading zero).
std::vector<std::string> getFeldNamen(const IFeldInfoDatenService& service, int ufa, int jahr,
                                      const FormularAufbau& aufbau) {
  // Keeps the order of the form, which decides the match that getFeldVorschlag finds first.
  std::vector<std::string> namen;
  for (const FormularAbschnitt& a : aufbau.getAbschnitte()) {
    for (const FormularZeile& z : a.zeilen) {
      for (const FormularEintrag& e : z.eintraege) {
        if (e.art == FormularEintrag::Art::kBerechnet) continue;  // computed, no case field
        std::string name = e.name;
        // A Kennzahl gets a second try with one zero in front: for "9" the lookup of "9" fails,
        // "09" is tried, and "09" goes into the list if the service knows it, else the entry is
        // skipped. Only one zero is added. An entry of another kind keeps the form's spelling
        // whatever the lookup says.
        if (!kenntFeld(service, ufa, jahr, name) && e.art == FormularEintrag::Art::kKennzahl) {
          name = "0" + name;
          if (!kenntFeld(service, ufa, jahr, name)) continue;
        }
        // The same field can stand in several rows; only its first place is kept. The check runs
        // on the final spelling, so "9" and "09" do not both end up in the list once "9" has
        // become "09".
        if (std::find(namen.begin(), namen.end(), name) == namen.end()) namen.push_back(name);
      }
    }
  }
  return namen;
}

// " (did you mean 'X'?)" for a name the service does not know: for a
// Kennzahl number the same number with or without leading zeros (another
// number is another Kennzahl, not a slip), else the nearest name by spelling.
std::string getFeldVorschlag(const std::string& name, const std::vector<std::string>& namen) {
  // The number of a Kennzahl without its leading zeros; empty for any other
  // name.
  const auto nummer = [](const std::string& n) {
    // One character that is no digit makes the name an ordinary one, so "35a" gives the empty text
    // and is compared by spelling.
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return std::string();
    // "035" becomes "35". A name of zeros only, such as "00", becomes "0" and not the empty text,
    // which would mark it as no number.
    const std::size_t erste = n.find_first_not_of('0');
    return erste == std::string::npos ? std::string("0") : n.substr(erste);
  };
  // With "9" typed and "09" in the list, both reduce to "9" and "09" is suggested. When no number
  // matches, the result is empty and the spelling comparison below is not reached.
  if (!nummer(name).empty()) {
    for (const std::string& n : namen) {
      if (nummer(n) == nummer(name)) return " (did you mean '" + fuerAnzeige(n) + "'?)";
    }
    return std::string();
  }
  // The typed name and the candidates are both converted to UTF-8, so that getVorschlag compares
  // texts in one encoding.
  std::vector<std::string> utf8;
  for (const std::string& n : namen) utf8.push_back(latin9ToUtf8(n));
  return getVorschlag(latin9ToUtf8(name), utf8);
}

// "  label:  ..." and "  value:  ..." for the text output: what the year's
// form calls the field and, in words, what it takes.
std::string beschreibeFeld(const tavo::data::KennzahlMetaInformation& info,
                           const FormularAufbau* aufbau) {
  // The form is searched with the name the service returned in info, not with the text the user
  // typed.
  const std::string& name = info.getFeldName();
  std::string text;
  // A null layout and a layout without such a row both leave zeile null and lead to the same
  // "none" line.
  const FormularZeile* zeile = aufbau != nullptr ? aufbau->findeZeile(name) : nullptr;
  if (zeile != nullptr) {
    text += "  label:            " + fuerAnzeige(aufbau->getBezeichnung(name));
    if (!zeile->nummer.empty()) text += " (row " + fuerAnzeige(zeile->nummer) + ")";
    text += "\n";
  } else {
    text += "  label:            none: the form does not show the field\n";
  }
  // A field with a Kennzahl has its number described as an amount, so the flag comes from the meta
  // information and not from the format.
  text += "  value:            " +
          beschreibeFormat(info.getFormat().get(), !info.getKennzahl().empty()) + "\n";
  return text;
}

// Returns kStatusOk for a known field, kStatusBefunde for an unknown one, and kStatusFehler when
// the service is unavailable, the lookup throws or the output cannot be finished.
int befehlField(const FieldOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  // The key for the service and the names of the form are ISO 8859-15, while the command line
  // gives UTF-8. From here on name is in the service's encoding and goes through fuerAnzeige
  // before it is printed.
  const std::string name = tavo::host::utf8ToLatin9(o.name);
  // Kinds and years that tavo::regeln covers are answered from there and return before the session
  // is asked for a service.
  if (tavo::regeln::deckt(ufa, jahr)) return zeigeJahresFeld(ufa, jahr, name, o.json);
  const IFeldInfoDatenService* service = holeFeldInfo(sitzung, ufa, jahr);
  if (service == nullptr) return kStatusFehler;

  tavo::data::KennzahlMetaInformation info;
  bool gefunden = false;
  try {
    // Index 0 is fixed; nr1 and nr2 complete the key. Unlike in kenntFeld, an exception here is an
    // error with its own message and is not taken as "unknown field".
    gefunden = service->getKennzahlMetaInformation(
        Unterfallart(ufa), Veranlagungszeitraum(jahr, "YYYY"),
        FeldSchluessel(0, name, static_cast<int>(o.nr1), static_cast<int>(o.nr2)), info);
  } catch (const std::exception& e) {
    meldeFehler(latin9ToUtf8(e.what()));
    return kStatusFehler;
  }
  // The layout of the year's form, for the label and the names to suggest;
  // without one the field is still shown. JSON of a known field needs none.
  FormularAufbau aufbau;
  std::string ohneAufbau;
  // Has to come after the lookup because it reads gefunden. With JSON and a known field the &&
  // stops before hole is called; with JSON and an unknown field the layout is still fetched for
  // the suggestion. aufbau may be used only when this is true.
  const bool mitAufbau =
      (!o.json || !gefunden) &&
      FormularAufbau::hole(sitzung.plugin(), ufa, Veranlagungszeitraum(jahr, "YYYY"), &aufbau,
                           &ohneAufbau);
  if (o.json) {
    // Written for an unknown field as well, so a JSON reader gets an object in both cases. Text
    // mode prints no field block for an unknown field and leaves it to the error message below.
    schreibeAus(feldInfoJson(gefunden, info) + "\n");
  } else if (gefunden) {
    schreibeAus("Field " + fuerAnzeige(name) + " (Unterfallart " + std::to_string(ufa) + ", year " +
                std::to_string(jahr) + ", nr1 " + std::to_string(o.nr1) + ", nr2 " +
                std::to_string(o.nr2) + ")\n" +
                beschreibeFeld(info, mitAufbau ? &aufbau : nullptr) +
                mitgliederAlsZeilen(getFeldInfoMitglieder(info)) + "  format:           " +
                (info.getFormat() != nullptr ? formatText(*info.getFormat()) : "none") + "\n");
  }
  // Checked before gefunden, so that a failed output is reported as an error even when the field
  // was found.
  if (!beendeAusgabe()) return kStatusFehler;
  if (gefunden) return kStatusOk;
  std::string meldung = "the field '" + fuerAnzeige(name) + "'";
  // The two numbers are named only when one of them differs from the default 0; then both are
  // shown, for example "(nr1 0, nr2 2)".
  if (o.nr1 != 0 || o.nr2 != 0) {
    meldung += " (nr1 " + std::to_string(o.nr1) + ", nr2 " + std::to_string(o.nr2) + ")";
  }
  meldung +=
      " is not known for Unterfallart " + std::to_string(ufa) + " and year " + std::to_string(jahr);
  // getFeldNamen asks the service once or twice for each form entry that is not computed, so this
  // cost falls only on the path of an unknown field.
  if (mitAufbau) meldung += getFeldVorschlag(name, getFeldNamen(*service, ufa, jahr, aufbau));
  meldeFehler(meldung);
  return kStatusBefunde;
}

// Follows the same path as befehlField: covered years first, then the service. An empty list of
// forms is a valid answer with kStatusOk, not a finding.
int befehlForms(const FormsOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const bool json = o.json;
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  if (tavo::regeln::deckt(ufa, jahr)) return zeigeJahresFormulare(ufa, jahr, json);
  const IFeldInfoDatenService* service = holeFeldInfo(sitzung, ufa, jahr);
  if (service == nullptr) return kStatusFehler;
  std::list<tavo::common::Formular> vordrucke;
  try {
    vordrucke = service->getVordrucke(Unterfallart(ufa), Veranlagungszeitraum(jahr, "YYYY"));
  } catch (const std::exception& e) {
    meldeFehler(latin9ToUtf8(e.what()));
    return kStatusFehler;
  }

  // JSON comes first, so an empty result stays a list there and the "No forms" sentence appears
  // only in text output.
  if (json) {
    schreibeAus(formulareJson(vordrucke) + "\n");
  } else if (vordrucke.empty()) {
    schreibeAus("No forms for Unterfallart " + std::to_string(ufa) + " and year " +
                std::to_string(jahr) + "\n");
  } else {
    std::string text;
    for (const tavo::common::Formular& f : vordrucke) {
      Mitglieder m = getFormularMitglieder(f);
      // Copies the name before the erase below destroys the first member. The name then leads the
      // line and is not repeated among the other members, so the name has to stay first in
      // getFormularMitglieder.
      const std::string name = std::get<std::string>(m.front().wert);
      m.erase(m.begin());
      text += fuerAnzeige(name) + ": " + mitgliederAlsZeile(m, true) + "\n";
    }
    schreibeAus(text);
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

// Binds the command line to FieldOptionen through member pointers and hands the filled options to
// befehlField together with a plug-in session. Limits and defaults of the options are set here,
// and befehlField relies on them without checking again.
BefehlEintrag fieldBefehl() {
  using O = FieldOptionen;
  return Befehl<O>("field", "UNTERFALLART YEAR NAME",
                   "Shows what one field is: the label of its row on the year's form and its\n"
                   "format in words, then its meta information and format as the\n"
                   "field-information service gives them (field key: index 0, NAME, nr1 and nr2,\n"
                   "both 0 by default). Exit status 1 when the service does not know the field;\n"
                   "the message names the nearest field it knows.\n")
      .zweck("show what a field is: form row, format and meta information")
      .option(kFormatOption, format(&O::json))
      .option({"--nr1", nullptr, "N", "the field key's nr1 (default 0)"},
              ganzzahl("--nr1", &O::nr1, 0, 999999999))
      .option({"--nr2", nullptr, "N", "the field key's nr2 (default 0)"},
              ganzzahl("--nr2", &O::nr2, 0, 999999999))
      .positionen(3, 3,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    // p holds UNTERFALLART, YEAR and NAME in this order, and p[2] needs the three
                    // arguments that positionen(3, 3) demands. The name is taken over unchecked;
                    // whether it exists is found out only by the lookup.
                    o.name = p[2];
                    return leseArtUndJahr(p, &o.artJahr, fehler);
                  })
      .beispiele(
          "  tavo field 58 2011 35\n"
          "  tavo field 57 2010 BERATER_ORT --format json\n")
      .laufMitPlugin(befehlField);
}

// Like fieldBefehl, but with two positional arguments and no field key, so leseArtUndJahr alone
// decides whether the arguments are valid.
BefehlEintrag formsBefehl() {
  using O = FormsOptionen;
  return Befehl<O>("forms", "UNTERFALLART YEAR",
                   "Lists the forms (Vordrucke) of a data kind and year.\n")
      .zweck("list the forms of a data kind and year")
      .option(kFormatOption, format(&O::json))
      .positionen(2, 2,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    return leseArtUndJahr(p, &o.artJahr, fehler);
                  })
      .beispiele(
          "  tavo forms 58 2012\n"
          "  tavo forms 57 2010 --format json\n")
      .laufMitPlugin(befehlForms);
}

}  // namespace cli
}  // namespace tavo
