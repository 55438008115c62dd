/*
 * Renders field metadata, field formats and forms as JSON text. The three getters turn an object
 * into an ordered list of key and value pairs, and the two Json functions pass those lists to
 * schreibeMitglieder between the begin and end calls of a local JsonSchreiber. A key added to a
 * getter therefore reaches the JSON without a change to the functions that write it.
 */
#include "tavo/sitzung/feldinfo_json.h"

#include <vector>

#include "tavo/sitzung/json_schreiber.h"

namespace tavo {
namespace sitzung {

using tavo::tavoplugin::iface::IFeldFormat;
namespace basis = tavo::tavobasis;

namespace {

// NUL stands for "no character" and becomes an empty string, not a string holding one NUL byte.
std::string zeichen(char c) { return c == '\0' ? std::string() : std::string(1, c); }

}  // namespace

Mitglieder getFeldInfoMitglieder(const tavo::data::KennzahlMetaInformation& info) {
  // long{...} compiles only where the conversion cannot narrow; the static_cast on lfdNrVordruck
  // performs its conversion without that check.
  return {
      {"feldName", info.getFeldName()},
      {"kennzahl", info.getKennzahl()},
      {"sachbereich", info.getSachbereich()},
      {"untersachbereich", info.getUntersachbereich()},
      {"sonderDruck", info.getSonderDruck()},
      {"zeilenindex", long{info.getZeilenindex()}},
      {"lfdNrVordruck", static_cast<long>(info.getLfdNrVordruck())},
      {"hatFuehrende0", info.getHatFuehrende0()},
      {"maxLaenge", long{info.getMaxLaenge()}},
      {"maxMZI", long{info.getMaxMZI()}},
      {"eingefKZ", long{info.getEingefKZ()}},
  };
}

Mitglieder getFormatMitglieder(const IFeldFormat& format) {
  Mitglieder m = {{"klasse", format.getKlasse()}, {"typ", zeichen(format.getTyp())}};
  Mitglieder felder;
  // The first cast that succeeds decides which keys follow, so a class derived from another one in
  // this chain would have to be tested before its base. A format that matches no branch keeps just
  // "klasse" and "typ".
  if (const auto* z = dynamic_cast<const basis::FeldFormatZahl*>(&format)) {
    felder = {{"laenge", long{z->getLaenge()}},
              {"vorzeichenregel", z->getVorzeichenregel()},
              {"nachkommastellen", long{z->getNachkommastellen()}},
              {"zusatzzahl1", long{z->getZusatzzahl1()}},
              {"zusatzzahl2", long{z->getZusatzzahl2()}},
              {"kennzeichen1", zeichen(z->getKennzeichen1())},
              {"kennzeichen2", zeichen(z->getKennzeichen2())}};
  } else if (const auto* s = dynamic_cast<const basis::FeldFormatString*>(&format)) {
    felder = {{"laenge", long{s->getLaenge()}}, {"muster", s->getMuster()}};
  } else if (const auto* v = dynamic_cast<const basis::FeldFormatVordefiniert*>(&format)) {
    felder = {{"laenge", long{v->getLaenge()}}, {"vorgabe", v->getVorgabe()}};
  } else if (const auto* jn = dynamic_cast<const basis::FeldFormatJaNein*>(&format)) {
    felder = {{"jaWert", jn->getJaWert()}, {"neinWert", jn->getNeinWert()}};
  } else if (const auto* ja = dynamic_cast<const basis::FeldFormatJa*>(&format)) {
    felder = {{"jaWert", ja->getJaWert()}};
  } else if (const auto* d = dynamic_cast<const basis::FeldFormatDatum*>(&format)) {
    felder = {{"datumsformat", d->getDatumsformat()}};
  } else if (const auto* db = dynamic_cast<const basis::FeldFormatDatumBereich*>(&format)) {
    felder = {{"datumsformat", db->getDatumsformat()}};
  } else if (const auto* e = dynamic_cast<const basis::FeldFormatEnumeration*>(&format)) {
    felder = {{"werte", std::vector<std::string>(e->getWerte().begin(), e->getWerte().end())}};
  }
  // The specific keys go behind the common ones, so "klasse" and "typ" lead in each format object.
  m.insert(m.end(), felder.begin(), felder.end());
  return m;
}

Mitglieder getFormularMitglieder(const tavo::common::Formular& f) {
  return {{"vordruckName", f.getVordruckName()},
          {"sortId", static_cast<long>(f.getSortId())},
          {"unterfallart", long{f.getUnterfallart().getCode()}},
          {"zeitraum", f.getVeranlagungszeitraum().getWert()},
          {"zusatzwert1", long{f.getZusatzwert1()}},
          {"zusatzwert2", long{f.getZusatzwert2()}}};
}

std::string feldInfoJson(bool gefunden, const tavo::data::KennzahlMetaInformation& info) {
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("found").wahrheit(gefunden);
  // With gefunden false, info is not read and the result is {"found":false}.
  if (gefunden) {
    schreibeMitglieder(j, getFeldInfoMitglieder(info));
    j.schluessel("format");
    // The key is already written, so a value has to follow in either case: a field without a
    // format gets an explicit null instead of a missing key.
    if (info.getFormat() != nullptr) {
      j.beginObjekt();
      schreibeMitglieder(j, getFormatMitglieder(*info.getFormat()));
      j.endeObjekt();
    } else {
      j.null();
    }
  }
  j.endeObjekt();
  return j.text();
}

// Keeps the order of the list; an empty list gives [].
std::string formulareJson(const std::list<tavo::common::Formular>& vordrucke) {
  JsonSchreiber j;
  j.beginListe();
  for (const tavo::common::Formular& f : vordrucke) {
    j.beginObjekt();
    schreibeMitglieder(j, getFormularMitglieder(f));
    j.endeObjekt();
  }
  j.endeListe();
  return j.text();
}

}  // namespace sitzung
}  // namespace tavo
