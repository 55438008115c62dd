/*
 * Writes field information and form lists as JSON text. getFormatFelder first turns a format into
 * a list of named values, and schreibeFormat then writes that list by the type each value holds.
 * Texts stay in the plug-in's encoding until they are handed to the writer, where latin9ToUtf8
 * converts them. Each public JSON function builds its own writer, so calls share no state.
 */
#include "feldinfo_json.h"

#include "json_schreiber.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;
using tavo::tavoplugin::iface::IFeldFormat;
namespace basis = tavo::tavobasis;

// The NUL character needs its own case, since std::string(1, c) would give a text of length one
// that contains it.
std::string zeichenText(char c) { return c == '\0' ? std::string() : std::string(1, c); }

// The first matching class decides, and classes derived from FeldFormatZahl use its branch. An
// unknown class gives an empty list, so its JSON object holds only "klasse" and "typ". The order
// of the entries is the order of the keys in the output.
FormatFelder getFormatFelder(const IFeldFormat& format) {
  FormatFelder felder;
  if (const auto* z = dynamic_cast<const basis::FeldFormatZahl*>(&format)) {
    // long{...} produces the variant alternative that schreibeFormat asks for, and the braces
    // refuse a narrowing conversion.
    felder = {{"laenge", long{z->getLaenge()}},
              {"vorzeichenregel", z->getVorzeichenregel()},
              {"nachkommastellen", long{z->getNachkommastellen()}},
              {"zusatzzahl1", long{z->getZusatzzahl1()}},
              {"zusatzzahl2", long{z->getZusatzzahl2()}},
              {"kennzeichen1", zeichenText(z->getKennzeichen1())},
              {"kennzeichen2", zeichenText(z->getKennzeichen2())}};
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
    // The values are copied from the format's container in its iteration order, which becomes the
    // order of the JSON list.
    felder = {{"werte", std::vector<std::string>(e->getWerte().begin(), e->getWerte().end())}};
  }
  return felder;
}

namespace {

void schreibeFormat(JsonSchreiber& j, const IFeldFormat& format) {
  j.beginObjekt();
  j.schluessel("klasse").wert(latin9ToUtf8(format.getKlasse()));
  j.schluessel("typ").wert(latin9ToUtf8(zeichenText(format.getTyp())));
  for (const auto& feld : getFormatFelder(format)) {
    j.schluessel(feld.first);
    // Picks the JSON form from the variant's content: number, text or list. The last branch takes
    // for granted that only the list is left; a further alternative in FormatWert would make its
    // std::get throw.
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

}  // namespace

// info is read only when gefunden is true, so an info that was never filled may be passed for an
// unknown field.
std::string feldInfoJson(bool gefunden, const tavo::data::KennzahlMetaInformation& info) {
  JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("found").wahrheit(gefunden);
  if (gefunden) {
    j.schluessel("feldName").wert(latin9ToUtf8(info.getFeldName()));
    j.schluessel("kennzahl").wert(latin9ToUtf8(info.getKennzahl()));
    j.schluessel("sachbereich").wert(latin9ToUtf8(info.getSachbereich()));
    j.schluessel("untersachbereich").wert(latin9ToUtf8(info.getUntersachbereich()));
    j.schluessel("sonderDruck").wert(latin9ToUtf8(info.getSonderDruck()));
    j.schluessel("zeilenindex").wert(info.getZeilenindex());
    j.schluessel("lfdNrVordruck").wert(info.getLfdNrVordruck());
    j.schluessel("hatFuehrende0").wahrheit(info.getHatFuehrende0());
    j.schluessel("maxLaenge").wert(info.getMaxLaenge());
    j.schluessel("maxMZI").wert(info.getMaxMZI());
    j.schluessel("eingefKZ").wert(info.getEingefKZ());
    // The key is already written at this point, so both branches have to supply a value; a missing
    // format becomes null and the key stays present.
    j.schluessel("format");
    if (info.getFormat() != nullptr) {
      schreibeFormat(j, *info.getFormat());
    } else {
      j.null();
    }
  }
  j.endeObjekt();
  return j.text();
}

// Keeps the order of the list, and an empty one gives an empty JSON list.
std::string formulareJson(const std::list<tavo::common::Formular>& vordrucke) {
  JsonSchreiber j;
  j.beginListe();
  for (const tavo::common::Formular& f : vordrucke) {
    j.beginObjekt();
    j.schluessel("vordruckName").wert(latin9ToUtf8(f.getVordruckName()));
    j.schluessel("sortId").wert(f.getSortId());
    j.schluessel("unterfallart").wert(f.getUnterfallart().getCode());
    j.schluessel("zeitraum").wert(latin9ToUtf8(f.getVeranlagungszeitraum().getWert()));
    j.schluessel("zusatzwert1").wert(f.getZusatzwert1());
    j.schluessel("zusatzwert2").wert(f.getZusatzwert2());
    j.endeObjekt();
  }
  j.endeListe();
  return j.text();
}

}  // namespace cli
}  // namespace tavo
