#include "feld_format_json.h"

#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;
using tavo::tavoplugin::iface::IFeldFormat;
namespace basis = tavo::tavobasis;

FormatFelder getFormatFelder(const IFeldFormat& format) {
  FormatFelder felder;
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
  return felder;
}

void schreibeFormat(JsonSchreiber& j, const IFeldFormat& format) {
  j.beginObjekt();
  j.schluessel("klasse").wert(latin9ToUtf8(format.getKlasse()));
  j.schluessel("typ").wert(latin9ToUtf8(zeichen(format.getTyp())));
  for (const auto& feld : getFormatFelder(format)) {
    j.schluessel(feld.first);
    if (const long* zahl = std::get_if<long>(&feld.second)) {
      j.wert(*zahl);
    } else if (const std::string* text = std::get_if<std::string>(&feld.second)) {
      j.wert(latin9ToUtf8(*text));
    } else {
      j.beginListe();
      for (const std::string& w : std::get<std::vector<std::string>>(feld.second)) {
        j.wert(latin9ToUtf8(w));
      }
      j.endeListe();
    }
  }
  j.endeObjekt();
}

}  // namespace cli
}  // namespace tavo
