/*
 * Converts a tax case between the page's JSON and the case file's XML. On the way in, the text
 * passes a nesting scan, the parser and a check of the members' types before it is written out
 * with its texts escaped; the first failure ends the conversion with a message and leaves the
 * caller's XML untouched. Whether a period, tax office or field name makes sense is not judged
 * here, since the case reader does that with the text produced. On the way out, a case that has
 * been read is written with its Latin-9 texts converted to UTF-8.
 */
#include "serve/fall_json.h"

#include <nlohmann/json.hpp>

#include "ausgabe.h"
#include "fall_ausgabe.h"
#include "tavo/feld_schluessel.h"
#include "tavo/meldungen.h"
#include "tavo/sitzung/json_schreiber.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace serve {

using nlohmann::json;

namespace {

using tavo::cli::maskiereXml;

// The result says whether the caller may go on, not whether the member was there: a missing
// optional member gives true and leaves `*wert` as the caller set it. A JSON null is present but
// no string, so it is refused even for an optional member.
bool leseText(const json& objekt, const char* name, bool pflicht, std::string* wert,
              std::string* fehler) {
  const auto it = objekt.find(name);
  if (it == objekt.end()) {
    if (pflicht) *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kFallOhne, {name});
    return !pflicht;
  }
  if (!it->is_string()) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kKeinText, {name});
    return false;
  }
  *wert = it->get<std::string>();
  return true;
}

// A missing member is no error here and keeps the caller's default, so a required number needs its
// own check before this call. The parser stores 58.0 and 1e99 as floating point, so both are
// refused although the first has a whole value.
bool leseZahl(const json& objekt, const char* name, long* wert, std::string* fehler) {
  const auto it = objekt.find(name);
  if (it == objekt.end()) return true;
  if (!it->is_number_integer() || *it < -2147483647LL || *it > 2147483647LL) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kKeineGanzzahl, {name});
    return false;
  }
  *wert = it->get<long>();
  return true;
}

}  // namespace

// Counts open brackets without matching their kinds, because only the depth matters here; text
// that is not well formed is left to the parser. A closing bracket too many takes the count below
// zero, but the parser stops at that bracket anyway.
bool istFlachGenug(const std::string& text) {
  int tiefe = 0;
  bool imText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (imText) {
      if (c == '\\') {
        // Steps over the escaped character: in \" the quote does not end the string, while in \\"
        // the second backslash is skipped and the quote does. A backslash at the very end moves
        // `i` past the size, which just ends the loop.
        ++i;
      } else if (c == '"') {
        imText = false;
      }
    } else if (c == '"') {
      imText = true;
    } else if (c == '[' || c == '{') {
      // The limit itself is allowed: with 32, the 32nd open bracket passes and the 33rd returns
      // false at once, without reading the rest.
      if (++tiefe > kMaxJsonTiefe) return false;
    } else if (c == ']' || c == '}') {
      --tiefe;
    }
  }
  return true;
}

bool formatiereFallDatei(const std::string& text, std::string* xml, std::string* fehler) {
  if (!istFlachGenug(text)) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kJsonZuTief,
                                        {std::to_string(kMaxJsonTiefe)});
    return false;
  }
  json fall;
  // The member whose value is being read: a number beyond a double's range
  // is named by it.
  std::string mitglied;
  // The parser reports a key before it reads the value, so at an exception `mitglied` holds the
  // last key seen; it is still empty for a text such as [1e400]. Returning true keeps each value
  // in the result.
  const json::parser_callback_t merke = [&mitglied](int, json::parse_event_t ereignis, json& wert) {
    if (ereignis == json::parse_event_t::key) mitglied = wert.get<std::string>();
    return true;
  };
  try {
    fall = json::parse(text, merke);
  } catch (const json::out_of_range&) {
    *fehler = mitglied.empty()
                  ? tavo::host::formatMeldung(tavo::host::Meldung::kZahlImInhaltAusserhalb)
                  : tavo::host::formatMeldung(tavo::host::Meldung::kZahlAusserhalb, {mitglied});
    return false;
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, ..." without
    // the library's tag.
    std::string grund = e.what();
    const std::size_t ende = grund.find("] ");
    if (ende != std::string::npos) grund.erase(0, ende + 2);
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kKeinJson, {grund});
    return false;
  }
  // A bare number or a list is valid JSON too, so this must be settled before members are looked
  // up.
  if (!fall.is_object()) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kKeinJsonObjekt);
    return false;
  }
  long unterfallart = 0;
  std::string zeitraum, finanzamt, version;
  // Kept apart from the text, because an empty version that was sent is still written as an
  // attribute, while a missing one writes none.
  bool mitVersion = fall.contains("version");
  const auto art = fall.find("unterfallart");
  // leseZahl accepts a missing member and would leave the kind at 0, so its presence is checked
  // first.
  if (art == fall.end()) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kFallOhne, {"unterfallart"});
    return false;
  }
  if (!leseZahl(fall, "unterfallart", &unterfallart, fehler) ||
      !leseText(fall, "zeitraum", true, &zeitraum, fehler) ||
      !leseText(fall, "finanzamt", true, &finanzamt, fehler) ||
      !leseText(fall, "version", false, &version, fehler)) {
    return false;
  }
  bool svz = false;
  // Only JSON true and false are taken, not 1 or "true". False and a missing member give the same
  // case file, without the attribute.
  const auto s = fall.find("svz");
  if (s != fall.end()) {
    if (!s->is_boolean()) {
      *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kSvzNichtBool);
      return false;
    }
    svz = s->get<bool>();
  }
  const auto felder = fall.find("fields");
  // A case without `fields` is valid and gets no field elements; null or an object in its place is
  // refused.
  if (felder != fall.end() && !felder->is_array()) {
    *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kFelderKeineListe);
    return false;
  }

  // Built in a local string, so that a bad field further down leaves nothing half written in
  // `*xml`.
  std::string aus = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Steuerfaelle>\n";
  aus += "  <Steuerfall unterfallart=\"" + std::to_string(unterfallart) + "\" zeitraum=\"" +
         maskiereXml(zeitraum) + "\" finanzamt=\"" + maskiereXml(finanzamt) + "\"";
  if (mitVersion) aus += " version=\"" + maskiereXml(version) + "\"";
  if (svz) aus += " svz=\"true\"";
  aus += ">\n";
  if (felder != fall.end()) {
    std::size_t nummer = 0;
    for (const json& feld : *felder) {
      ++nummer;
      std::string name, wert;
      // These defaults must agree with the values left out of the attributes below: a field sent
      // with nr1 1 and one sent without it give the same text.
      long index = 0, nr1 = 1, nr2 = 1;
      if (!feld.is_object()) {
        *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kFeldKeinObjekt,
                                            {std::to_string(nummer)});
        return false;
      }
      // The reason found by the helper is wrapped with the field's number, counted from 1: "field
      // 1: the case has no 'value'". The old text is copied into the argument list before the
      // assignment replaces it.
      if (!leseText(feld, "name", true, &name, fehler) ||
          !leseText(feld, "value", true, &wert, fehler) ||
          !leseZahl(feld, "index", &index, fehler) || !leseZahl(feld, "nr1", &nr1, fehler) ||
          !leseZahl(feld, "nr2", &nr2, fehler)) {
        *fehler = tavo::host::formatMeldung(tavo::host::Meldung::kImFeld,
                                            {std::to_string(nummer), *fehler});
        return false;
      }
      aus += "    <Feld name=\"" + maskiereXml(name) + "\"";
      if (index != 0) aus += " index=\"" + std::to_string(index) + "\"";
      if (nr1 != 1) aus += " nr1=\"" + std::to_string(nr1) + "\"";
      if (nr2 != 1) aus += " nr2=\"" + std::to_string(nr2) + "\"";
      aus += ">" + maskiereXml(wert) + "</Feld>\n";
    }
  }
  aus += "  </Steuerfall>\n</Steuerfaelle>\n";
  *xml = std::move(aus);
  return true;
}

// The output can be sent back to formatiereFallDatei. For that the tax office number is written as
// a string, since leseText refuses a number there. Members with default values are written as
// well.
std::string formatiereFallObjekt(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall) {
  using tavo::host::latin9ToUtf8;
  cli::JsonSchreiber j;
  j.beginObjekt();
  j.schluessel("unterfallart").wert(fall.getUnterfallart().getCode());
  j.schluessel("zeitraum").wert(latin9ToUtf8(fall.getVeranlagungszeitraum().getWert()));
  j.schluessel("finanzamt").wert(std::to_string(fall.getFinanzamtsnummer()));
  j.schluessel("version").wert(latin9ToUtf8(fall.getVersion()));
  j.schluessel("svz").wahrheit(fall.istSVZAnmeldung());
  j.schluessel("fields");
  cli::schreibeFelderJson(j, fall);
  j.endeObjekt();
  return j.text();
}

}  // namespace serve
}  // namespace tavo
