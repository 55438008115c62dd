/*
 * Walks a period text in step with a format string of the same length, sorts the digits into year,
 * month and day, then derives the kind and the quarter code. Both parsing constructors go through
 * parseOderUngueltig and parse to parseZeitraum, which works on a separate set of fields. A format
 * fault travels back as an exception, and the fields read so far are copied into the object before
 * the flag ungueltig is set.
 */
#include "gemeinsam/veranlagungszeitraum.h"

#include <climits>
#include <cstring>
#include <string>

#include "gemeinsam/text.h"
#include "gemeinsam/ungueltiges_format.h"
#include "gemeinsam/zeitraum_parser.h"

namespace plausa {
namespace {

bool istTrennzeichen(char f) { return f == '-' || f == '/' || f == '\\'; }

// Appends one decimal digit to a field of the period. A field that would leave
// the int range makes the period string unreadable.
void haengeZifferAn(int& feld, int ziffer) {
  // Tested before multiplying, because signed overflow is undefined. With 214748364 in the field a
  // 7 still fits and gives INT_MAX, while an 8 lowers the limit to 214748363 and throws.
  if (feld > (INT_MAX - ziffer) / 10) {
    // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
    // and the e would be one.
    throw UngueltigesFormat(
        "Zeitraum au\xDF"
        "erhalb des Zahlenbereichs.");
  }
  feld = feld * 10 + ziffer;
}

}  // namespace

// Digits are appended to what felder already holds, so year, month and day must come in as 0. The
// format must not be null; the constructors test that first.
void parseZeitraum(const std::string& periode, const char* format, ZeitraumFelder& felder) {
  const std::string muster(format);
  if (periode.size() != muster.size()) {
    throw UngueltigesFormat(
        "Ung\xFC"
        "ltige String L\xE4"
        "nge");
  }
  for (std::string::size_type i = 0; i < muster.size(); ++i) {
    const char f = muster[i];
    const char c = periode[i];
    if (istTrennzeichen(f)) {
      if (c == f) continue;
      throw UngueltigesFormat(
          "Angegebener Zeitraumstring entspricht nicht dem erwarteten Format. An Position " +
          util::toString(static_cast<unsigned long>(i)) + " wird das Trennzeichen " + f +
          " erwartet.");
    }
    if (c < '0' || c > '9') throw UngueltigesFormat("Zeitraum nicht numerisch.");
    const int ziffer = c - '0';
    switch (f) {
      case 'Y': haengeZifferAn(felder.jahr, ziffer); break;
      case 'M':
      case 'Z': haengeZifferAn(felder.monat, ziffer); break;
      case 'T': haengeZifferAn(felder.tag, ziffer); break;
      default:
        throw UngueltigesFormat(
            "Ung\xFC"
            "ltige Formatangabe: " +
            muster + " Zeichen " + f + " nicht erlaubt in Formatangabe!");
    }
  }

  // A day decides before any month code is looked at. Integer division maps months 1 to 3 to 41
  // and 10 to 12 to 44; for month 0, -1 / 3 truncates to 0 and gives 41.
  if (felder.tag != 0) {
    felder.art = Veranlagungszeitraum::kTag;
    felder.quartal = (felder.monat - 1) / 3 + 41;
  } else if (felder.monat == 0 || felder.monat == 19) {
    // quartal is left alone here, so a whole year keeps the -1 set by the constructor.
    felder.art = Veranlagungszeitraum::kJahr;
  } else if (felder.monat >= 41 && felder.monat <= 44) {
    felder.art = Veranlagungszeitraum::kQuartal;
    felder.quartal = felder.monat;
  } else if (felder.monat >= 51 && felder.monat <= 54) {
    felder.art = Veranlagungszeitraum::kSechs;
    // Codes 51 to 54 share the quarter scale 41 to 44, so 53 is stored with quartal 43 while monat
    // stays 53.
    felder.quartal = felder.monat - 10;
  } else {
    felder.art = Veranlagungszeitraum::kMonat;
    felder.quartal = (felder.monat - 1) / 3 + 41;
  }

  // Two- and three-digit years: 98 and 99 are the last century, the rest this.
  if (felder.jahr / 1000 == 0) {
    // Runs only after the whole text was accepted, so a failed parse leaves a short year without
    // its century.
    felder.jahr += (felder.jahr == 98 || felder.jahr == 99) ? 1900 : 2000;
  }
}

}  // namespace plausa

Veranlagungszeitraum::Veranlagungszeitraum()
    : art(-1), jahr(0), monat(0), tag(0), quartal(-1), ungueltig(false) {}

Veranlagungszeitraum::Veranlagungszeitraum(int jahr, const char* format)
    : art(-1),
      jahr(0),
      monat(0),
      tag(0),
      quartal(-1),
      wert(plausa::util::toString(jahr)),
      ungueltig(false) {
  if (format == nullptr) {
    ungueltig = true;
    return;
  }
  // Padding lets short years meet the length test: 98 under "YYYY" is parsed as "0098", while wert
  // stays "98".
  parseOderUngueltig(plausa::util::zeroPad(wert, std::strlen(format)), format);
}

Veranlagungszeitraum::Veranlagungszeitraum(const std::string& periode, const char* format)
    : art(-1), jahr(0), monat(0), tag(0), quartal(-1), wert(periode), ungueltig(false) {
  if (format == nullptr) {
    ungueltig = true;
    return;
  }
  parseOderUngueltig(periode, format);
}

Veranlagungszeitraum::Veranlagungszeitraum(const Veranlagungszeitraum& other) = default;
Veranlagungszeitraum& Veranlagungszeitraum::operator=(const Veranlagungszeitraum& other) = default;
Veranlagungszeitraum::~Veranlagungszeitraum() = default;

Veranlagungszeitraum& Veranlagungszeitraum::getVeranlagungszeitraum() { return *this; }

const Veranlagungszeitraum& Veranlagungszeitraum::getVeranlagungszeitraum() const { return *this; }

// The first differing field decides. Quarter code 42 is also stored in monat, so that entry sorts
// after months 4 to 6, which share its quartal.
int Veranlagungszeitraum::compare(const Veranlagungszeitraum& other) const {
  const int links[] = {jahr, quartal, monat, tag};
  const int rechts[] = {other.jahr, other.quartal, other.monat, other.tag};
  for (int i = 0; i < 4; ++i) {
    if (links[i] != rechts[i]) return links[i] < rechts[i] ? -1 : 1;
  }
  return 0;
}

// Only format faults turn into the flag; other exceptions, such as exhausted memory, leave the
// constructor.
void Veranlagungszeitraum::parseOderUngueltig(const std::string& periode, const char* format) {
  try {
    parse(periode, format);
  } catch (const plausa::UngueltigesFormat&) {
    // The members keep what the parse had set before it failed.
    ungueltig = true;
  }
}

void Veranlagungszeitraum::parse(const std::string& periode, const char* format) {
  plausa::ZeitraumFelder felder;
  felder.art = art;
  felder.jahr = jahr;
  felder.monat = monat;
  felder.tag = tag;
  felder.quartal = quartal;
  // The members take what was read also when the parse fails half-way.
  const auto uebernehme = [this, &felder] {
    art = felder.art;
    jahr = felder.jahr;
    monat = felder.monat;
    tag = felder.tag;
    quartal = felder.quartal;
  };
  try {
    plausa::parseZeitraum(periode, format, felder);
  } catch (...) {
    uebernehme();
    throw;
  }
  uebernehme();
}
