/*
 * Turns a field format into an English phrase by testing its concrete class with a chain of
 * dynamic_casts. The first class that matches decides the wording; numbers take a longer way
 * through zahlText, which also weighs decimals, sign rule and whether the field is a Kennzahl.
 * Texts from the format are quoted through fuerAnzeige. No state is kept between calls.
 */
#include "feld_beschreibung.h"

#include <vector>

#include "ausgabe.h"

namespace tavo {
namespace cli {

namespace basis = tavo::tavobasis;

namespace {

std::string zitat(const std::string& latin9) { return "\"" + fuerAnzeige(latin9) + "\""; }

std::string zahlText(const basis::FeldFormatZahl& z, bool istKennzahl) {
  const int stellen = z.getNachkommastellen();
  // The two money classes make an amount even without a Kennzahl. They derive from FeldFormatZahl,
  // so the number branch of beschreibeFormat catches them as well.
  const bool geld = istKennzahl || dynamic_cast<const basis::FeldFormatGeldMitCent*>(&z) ||
                    dynamic_cast<const basis::FeldFormatGeldOhneCent*>(&z);
  std::string text;
  // Zero and negative decimal counts both mean a whole number.
  if (geld && stellen <= 0) {
    text = "amount in whole euros";
  } else if (geld && stellen == 2) {
    text = "amount in euros and cents";
  } else if (stellen <= 0) {
    text = "whole number";
  } else {
    // Reached with one, three or more places, or with two places on a plain number: 3 without a
    // Kennzahl gives "number with 3 decimal places".
    text = std::string(geld ? "amount" : "number") + " with " + std::to_string(stellen) +
           (stellen == 1 ? " decimal place" : " decimal places");
  }
  text += ", up to " + std::to_string(z.getLaenge()) + (z.getLaenge() == 1 ? " digit" : " digits");
  const std::string& regel = z.getVorzeichenregel();
  if (regel == "NurMinusVorzeichen") {
    text += ", may be negative";
  } else if (regel == "OhneVorzeichen") {
    text += ", never negative";
  } else if (!regel.empty()) {
    // An unfamiliar sign rule is quoted as it stands, and an empty one adds nothing.
    text += ", sign rule " + zitat(regel);
  }
  return text;
}

std::string textLaenge(int laenge) {
  return "text of up to " + std::to_string(laenge) + (laenge == 1 ? " character" : " characters");
}

}  // namespace

std::string beschreibeFormat(const tavo::tavoplugin::iface::IFeldFormat* format, bool istKennzahl) {
  if (format == nullptr) return "no format";
  if (const auto* z = dynamic_cast<const basis::FeldFormatZahl*>(format)) {
    return zahlText(*z, istKennzahl);
  }
  if (const auto* s = dynamic_cast<const basis::FeldFormatString*>(format)) {
    return textLaenge(s->getLaenge()) +
           (s->getMuster().empty() ? std::string() : ", pattern " + zitat(s->getMuster()));
  }
  if (const auto* v = dynamic_cast<const basis::FeldFormatVordefiniert*>(format)) {
    return textLaenge(v->getLaenge()) + ", preset " + zitat(v->getVorgabe());
  }
  if (const auto* jn = dynamic_cast<const basis::FeldFormatJaNein*>(format)) {
    return "yes or no: " + zitat(jn->getJaWert()) + " or " + zitat(jn->getNeinWert());
  }
  if (const auto* ja = dynamic_cast<const basis::FeldFormatJa*>(format)) {
    return "check box: " + zitat(ja->getJaWert()) + " when ticked, else left out";
  }
  if (const auto* d = dynamic_cast<const basis::FeldFormatDatum*>(format)) {
    return "date as " + zitat(d->getDatumsformat());
  }
  if (const auto* db = dynamic_cast<const basis::FeldFormatDatumBereich*>(format)) {
    return "range of dates as " + zitat(db->getDatumsformat());
  }
  if (const auto* e = dynamic_cast<const basis::FeldFormatEnumeration*>(format)) {
    std::string text = "one of";
    // The first value follows a space, later ones a comma: "one of "a", "b"".
    const char* trenner = " ";
    for (const std::string& w : e->getWerte()) {
      text += trenner + zitat(w);
      trenner = ", ";
    }
    return text;
  }
  // A class that no branch knows still gets a phrase, with its class name.
  return "format " + fuerAnzeige(format->getKlasse());
}

}  // namespace cli
}  // namespace tavo
