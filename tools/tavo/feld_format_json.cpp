/*
 * Turns a field format of the plug-in into a list of named members for output. The general members
 * come first, then those of the concrete class, which is found by trying one cast after another.
 * Nothing is stored between calls.
 */
#include "feld_format_json.h"

namespace tavo {
namespace cli {

using tavo::tavoplugin::iface::IFeldFormat;
namespace basis = tavo::tavobasis;

// A type letter or mark can be NUL, and a one-character string holding it would put a control
// character into the output.
std::string zeichen(char c) { return c == '\0' ? std::string() : std::string(1, c); }

// The format's class and type letter, then its constructor arguments under
// their record names.
Mitglieder getFormatMitglieder(const IFeldFormat& format) {
  Mitglieder m = {{"klasse", format.getKlasse()}, {"typ", zeichen(format.getTyp())}};
  Mitglieder felder;
  // The first matching class wins, so a class derived from another one in this chain has to be
  // tested before it. A class that matches none leaves felder empty, and the result then holds
  // just klasse and typ.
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
    // The values are copied into a vector, the list type a member can hold, in the order of the
    // format's own container.
    felder = {{"werte", std::vector<std::string>(e->getWerte().begin(), e->getWerte().end())}};
  }
  m.insert(m.end(), felder.begin(), felder.end());
  return m;
}

}  // namespace cli
}  // namespace tavo
