// Fuzzes the period parse: arbitrary period strings read with arbitrary
// formats, and arbitrary years padded to a format. Checks the parse against a
// plain re-computation of its fields, the kind and quarter table, and that a
// failed parse leaves the period marked invalid with the classification unset.
//
// Input: byte 0 bit 0 selects the year form (then four bytes of the year follow);
// then the format up to a line feed; the rest is the period string.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_eingabe.h"
#include "gemeinsam/text.h"
#include "gemeinsam/ungueltiges_format.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "gemeinsam/zeitraum_parser.h"

namespace {

using plausa::fuzz::FuzzEingabe;

bool istTrenner(char f) { return f == '-' || f == '/' || f == '\\'; }

// The fields the parse should yield; false when it should fail.
bool erwarteFelder(const std::string& periode, const std::string& format,
                   plausa::ZeitraumFelder* felder) {
  if (periode.size() != format.size()) return false;
  long long jahr = 0, monat = 0, tag = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char f = format[i];
    const char c = periode[i];
    if (istTrenner(f)) {
      if (c != f) return false;
      continue;
    }
    if (c < '0' || c > '9') return false;
    long long* feld = f == 'Y'                 ? &jahr
                      : (f == 'M' || f == 'Z') ? &monat
                      : f == 'T'               ? &tag
                                               : nullptr;
    if (feld == nullptr) return false;
    *feld = *feld * 10 + (c - '0');
    if (*feld > INT_MAX) return false;
  }
  felder->jahr = static_cast<int>(jahr);
  felder->monat = static_cast<int>(monat);
  felder->tag = static_cast<int>(tag);
  if (tag != 0) {
    felder->art = 1;
    felder->quartal = static_cast<int>((monat - 1) / 3 + 41);
  } else if (monat == 0 || monat == 19) {
    felder->art = 0;
    felder->quartal = -1;
  } else if (monat >= 41 && monat <= 44) {
    felder->art = 3;
    felder->quartal = static_cast<int>(monat);
  } else if (monat >= 51 && monat <= 54) {
    felder->art = 6;
    felder->quartal = static_cast<int>(monat - 10);
  } else {
    felder->art = 2;
    felder->quartal = static_cast<int>((monat - 1) / 3 + 41);
  }
  if (felder->jahr / 1000 == 0) {
    felder->jahr += (felder->jahr == 98 || felder->jahr == 99) ? 1900 : 2000;
  }
  return true;
}

bool beginntMit(const std::string& text, const char* anfang) {
  return text.compare(0, std::strlen(anfang), anfang) == 0;
}

void pruefeZeitraum(const Veranlagungszeitraum& vz, const std::string& periode,
                    const std::string& format) {
  plausa::ZeitraumFelder erwartet;
  const bool gelingt = erwarteFelder(periode, format, &erwartet);
  PLAUSA_FUZZ_PRUEFE(vz.isUngueltig() == !gelingt);
  if (gelingt) {
    PLAUSA_FUZZ_PRUEFE(vz.getJahr() == erwartet.jahr);
    PLAUSA_FUZZ_PRUEFE(vz.getMonat() == erwartet.monat);
    PLAUSA_FUZZ_PRUEFE(vz.getTag() == erwartet.tag);
    PLAUSA_FUZZ_PRUEFE(vz.getArt() == erwartet.art);
    PLAUSA_FUZZ_PRUEFE(vz.getQuartal() == erwartet.quartal);
  } else {
    PLAUSA_FUZZ_PRUEFE(vz.getArt() == -1);
    PLAUSA_FUZZ_PRUEFE(vz.getQuartal() == -1);
  }

  // The parse itself fails only with its own exception and one of its messages.
  plausa::ZeitraumFelder felder;
  try {
    plausa::parseZeitraum(periode, format.c_str(), felder);
    PLAUSA_FUZZ_PRUEFE(gelingt);
  } catch (const plausa::UngueltigesFormat& e) {
    PLAUSA_FUZZ_PRUEFE(!gelingt);
    const std::string text = std::string(e.what());
    PLAUSA_FUZZ_PRUEFE(beginntMit(text,
                                  "Ung\xFC"
                                  "ltige String L\xE4"
                                  "nge") ||
                       beginntMit(text, "Angegebener Zeitraumstring entspricht nicht") ||
                       beginntMit(text, "Zeitraum nicht numerisch.") ||
                       beginntMit(text,
                                  "Ung\xFC"
                                  "ltige Formatangabe: ") ||
                       beginntMit(text,
                                  "Zeitraum au\xDF"
                                  "erhalb des Zahlenbereichs."));
  }

  // Copies compare equal; comparison is antisymmetric.
  const Veranlagungszeitraum kopie(vz);
  PLAUSA_FUZZ_PRUEFE(kopie.compare(vz) == 0 && vz.compare(kopie) == 0);
  PLAUSA_FUZZ_PRUEFE(kopie.getWert() == vz.getWert());
  const Veranlagungszeitraum jahr2011(2011, "YYYY");
  PLAUSA_FUZZ_PRUEFE(vz.compare(jahr2011) == -jahr2011.compare(vz));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge) {
  FuzzEingabe eingabe(daten, laenge);
  const bool ausJahr = (eingabe.byte() & 1) != 0;
  const std::int32_t jahr = ausJahr ? eingabe.gross() : 0;
  // A C string ends at its first zero byte, as the constructor reads it.
  const std::string format = eingabe.zeile().c_str();

  if (ausJahr) {
    const Veranlagungszeitraum vz(jahr, format.c_str());
    PLAUSA_FUZZ_PRUEFE(vz.getWert() == std::to_string(jahr));
    // The year is read as its decimal text padded with zeros to the format's length.
    pruefeZeitraum(vz, plausa::util::zeroPad(std::to_string(jahr), format.size()), format);
    return 0;
  }

  const std::string periode = eingabe.rest();
  const Veranlagungszeitraum vz(periode, format.c_str());
  PLAUSA_FUZZ_PRUEFE(vz.getWert() == periode);
  pruefeZeitraum(vz, periode, format);
  return 0;
}
