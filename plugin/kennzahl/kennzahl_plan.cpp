#include "kennzahl/kennzahl_plan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "domain/befund.h"
#include "domain/feld_typen.h"
#include "domain/kennzahl_nummer.h"
#include "domain/zeitraum_regeln.h"
#include "gemeinsam/text.h"

namespace plausa {

namespace {

using tavo::data::TaVoSteuerFallBase;
using tavo::data::anmst::TaVoAnmeldeSteuerFall;

using feldtyp::inGruppe;

std::size_t mindestLaenge(char typ) {
  if (inGruppe(typ, feldtyp::kMindestens3)) return 3;
  if (typ == feldtyp::kText5) return 5;
  return 1;
}

// The groups a type letter belongs to, worked out once per letter, so that a
// value is checked without a search of the groups.
struct TypGruppen {
  bool numerisch;
  bool ohnePlus;
  bool ohneMinus;
  bool nullenGanzzahl;
  bool cent;
  bool ohneNull;
  std::size_t mindestLaenge;
};

const TypGruppen& gruppenVon(char typ) {
  struct Tabelle {
    Tabelle() {
      for (int i = 0; i < 256; ++i) {
        const char t = static_cast<char>(i);
        gruppen[i] = TypGruppen{inGruppe(t, feldtyp::kNumerisch),
                                inGruppe(t, feldtyp::kOhnePlus),
                                inGruppe(t, feldtyp::kOhneMinus),
                                inGruppe(t, feldtyp::kNullenGanzzahl),
                                inGruppe(t, feldtyp::kCent),
                                inGruppe(t, feldtyp::kOhneNull),
                                mindestLaenge(t)};
      }
    }
    TypGruppen gruppen[256];
  };
  static const Tabelle tabelle;
  return tabelle.gruppen[static_cast<unsigned char>(typ)];
}

// The finding a check result stands for; null for KZ_OK.
const Befund* befundVon(KennzahlPlan::KennzahlError fehler) {
  switch (fehler) {
    case KennzahlPlan::KZ_UNGUELTIG: return &befund::kKennzahlUngueltig;
    case KennzahlPlan::KZ_LAND_SPEZ102: return &befund::kLandSpez102;
    case KennzahlPlan::KZ_UNGUELTIGER_ZEITRAUM: return &befund::kUngueltigerZeitraum;
    case KennzahlPlan::KZ_POSITIVES_VORZEICHEN: return &befund::kPositivesVorzeichen;
    case KennzahlPlan::KZ_FUEHRENDE_NULL: return &befund::kFuehrendeNull;
    case KennzahlPlan::KZ_NEGATIV: return &befund::kNegativ;
    case KennzahlPlan::KZ_WERT_KLEINER_MIN: return &befund::kWertKleinerMin;
    case KennzahlPlan::KZ_NULL: return &befund::kNull;
    case KennzahlPlan::KZ_NICHT_NUMERISCH: return &befund::kNichtNumerisch;
    case KennzahlPlan::KZ_WERT_GROESSER_MAX: return &befund::kWertGroesserMax;
    case KennzahlPlan::KZ_WERT_ZULANG2: return &befund::kWertZulang2;
    case KennzahlPlan::KZ_LAND_SPEZ211: return &befund::kLandSpez211;
    case KennzahlPlan::KZ_LAND_SPEZ212: return &befund::kLandSpez212;
    case KennzahlPlan::KZ_OK: break;
  }
  return nullptr;
}

bool istSvzAnmeldung(const TaVoSteuerFallBase& fall) {
  const auto* anmeldung = dynamic_cast<const TaVoAnmeldeSteuerFall*>(&fall);
  return anmeldung != nullptr && anmeldung->istSVZAnmeldung();
}

// Whether a plan's kind of return is the SVZ registration ("S").
bool istSvzPlan(const std::string& anmeldungsart) {
  return anmeldungsart.size() == 1 && anmeldungsart[0] == 'S';
}

bool istUnterfallart57(const TaVoSteuerFallBase& fall) {
  return fall.getUnterfallart() == Unterfallart(57);
}

// Hands the one finding of `fehler` about `kennzahl` to `ergebnis` and returns
// `fehler`.
KennzahlPlan::KennzahlError melde(KennzahlPlan::KennzahlError fehler, const std::string& kennzahl,
                                  MeldungsKatalog& katalog, PruefErgebnis& ergebnis) {
  if (const Befund* b = befundVon(fehler)) plausa::melde(*b, kennzahl, katalog, ergebnis);
  return fehler;
}

// The rules of the kind of return `anmeldungsart` for a Kennzahl with the
// special rule `sonderregel`, after the value tests passed.
KennzahlPlan::KennzahlError pruefeLaenderSpezifika(
    int sonderregel, const std::string& anmeldungsart, const std::string& kennzahl,
    MeldungsKatalog& meldungsKatalog, PruefErgebnis& ergebnis, const TaVoSteuerFallBase& fall) {
  using K = KennzahlPlan;
  const bool svzPlan = istSvzPlan(anmeldungsart);
  // An SVZ registration admits only the Kennzahlen of codes 12 and 13.
  if (svzPlan && sonderregel < 12) {
    return melde(K::KZ_LAND_SPEZ212, kennzahl, meldungsKatalog, ergebnis);
  }
  if (sonderregel <= 0) return K::KZ_OK;

  switch (sonderregel) {
    case 5:
      // Kennzahl 97 is in force up to 2006 only, before any year this plug-in
      // serves; it has no period rule of its own.
      return K::KZ_OK;
    case 12:
      // Admitted in both kinds of return; in a case of kind 57 only with the
      // SVZ registration, except the manufacturer field "09".
      if (istUnterfallart57(fall) && !istSvzAnmeldung(fall) && kennzahl != "09") {
        return melde(K::KZ_LAND_SPEZ211, kennzahl, meldungsKatalog, ergebnis);
      }
      return K::KZ_OK;
    case 13: {
      // The special prepayment itself.
      const bool verboten = svzPlan ? istUnterfallart57(fall) && !istSvzAnmeldung(fall) : true;
      if (verboten) return melde(K::KZ_LAND_SPEZ211, kennzahl, meldungsKatalog, ergebnis);
      return K::KZ_OK;
    }
    default: return K::KZ_OK;
  }
}

}  // namespace

KennzahlPlan::KennzahlPlan(int jahr, int zeitraum,
                           const tavo::pluginbasis::common::Bundesland& land)
    : anmeldungsart(zeitraum != 0 ? "U" : "S"),
      jahr(jahr),
      monat(zeitraum2Monat(zeitraum)),
      zeitraum(zeitraum),
      bundesland(land) {
  if (this->jahr < 100) this->jahr += this->jahr <= 60 ? 2000 : 1900;
  pflichtKennzahlen = repository.getPflichtKennzahlenFuerJahr(this->jahr);
}

KennzahlPlan::KennzahlPlan(int jahr, int zeitraum, int landesnummer)
    : KennzahlPlan(jahr, zeitraum,
                   tavo::pluginbasis::common::Bundesland::fuerLandesnummer(landesnummer)) {}

KennzahlPlan::KennzahlPlan(const KennzahlPlan& other) = default;

KennzahlPlan& KennzahlPlan::operator=(const KennzahlPlan& other) = default;

KennzahlPlan::~KennzahlPlan() = default;

KennzahlPlan::KennzahlError KennzahlPlan::checkKennzahl(const std::string& kennzahl,
                                                        const std::string& wert,
                                                        tavo::data::KennzahlMetaInformation& info,
                                                        PruefErgebnis& ergebnis,
                                                        const TaVoSteuerFallBase& fall) {
  if (zeitraumregel::istKennzahlAbJuli2011(kennzahl) && zeitraumregel::vorJuli2011(jahr, monat)) {
    return melde(KZ_UNGUELTIGER_ZEITRAUM, kennzahl, meldungsKatalog, ergebnis);
  }

  const KennzahlDefinition* regeln = repository.finde(kennzahlNummer(kennzahl));
  if (regeln == nullptr) return melde(KZ_UNGUELTIG, kennzahl, meldungsKatalog, ergebnis);

  // A field without a format belongs to no letter group: only its length is
  // checked.
  const boost::shared_ptr<const tavo::data::IFeldFormat> format = info.getFormat();
  const TypGruppen& typ = gruppenVon(format ? format->getTyp() : '\0');
  const std::size_t laenge = wert.size();
  bool minus = false;

  if (typ.numerisch) {
    if (laenge > 0) {
      if (typ.ohnePlus && laenge > 1 && wert[0] == '+') {
        return melde(KZ_POSITIVES_VORZEICHEN, kennzahl, meldungsKatalog, ergebnis);
      }
      if (wert[0] == '-') {
        minus = true;
        if (typ.ohneMinus) return melde(KZ_NEGATIV, kennzahl, meldungsKatalog, ergebnis);
      }
    }
    if (!util::isIntegerText(wert))
      return melde(KZ_NICHT_NUMERISCH, kennzahl, meldungsKatalog, ergebnis);
    // Whole numbers: no zero in front from two characters on. Amounts in
    // cents: "000" is 0.00, so from four characters on.
    if (typ.nullenGanzzahl && laenge > 1 &&
        (wert[0] == '0' || (wert[0] == '-' && laenge > 2 && wert[1] == '0'))) {
      return melde(KZ_FUEHRENDE_NULL, kennzahl, meldungsKatalog, ergebnis);
    }
    if (typ.cent && laenge >= 4 &&
        (wert[0] == '0' || (wert[0] == '-' && laenge > 4 && wert[1] == '0'))) {
      return melde(KZ_FUEHRENDE_NULL, kennzahl, meldungsKatalog, ergebnis);
    }
    if (laenge > 0 && typ.ohneNull && util::toInt(wert) == 0) {
      return melde(KZ_NULL, kennzahl, meldungsKatalog, ergebnis);
    }
  }

  // The minus sign does not count in the length.
  const long long stellen = static_cast<long long>(minus ? laenge - 1 : laenge);
  if (stellen < static_cast<long long>(typ.mindestLaenge)) {
    return melde(KZ_WERT_KLEINER_MIN, kennzahl, meldungsKatalog, ergebnis);
  }
  if (stellen > static_cast<long long>(info.getMaxLaenge())) {
    return melde(KZ_WERT_ZULANG2, kennzahl, meldungsKatalog, ergebnis);
  }

  // A Kennzahl without rules has the bound 0.
  if (typ.numerisch && laenge > 0) {
    if (util::toInt64(wert) > repository.getObergrenze(*regeln))
      return melde(KZ_WERT_GROESSER_MAX, kennzahl, meldungsKatalog, ergebnis);
  }

  return pruefeLaenderSpezifika(regeln->sonderregel, anmeldungsart, kennzahl, meldungsKatalog,
                                ergebnis, fall);
}

KennzahlPlan::KennzahlError KennzahlPlan::checkLaenderSpezifika(const KennzahlMetaData& meta,
                                                                const std::string& kennzahl,
                                                                PruefErgebnis& ergebnis,
                                                                const TaVoSteuerFallBase& fall) {
  return pruefeLaenderSpezifika(meta.sonderregel, anmeldungsart, kennzahl, meldungsKatalog,
                                ergebnis, fall);
}

std::vector<int> KennzahlPlan::checkPflichtKennzahlen(const std::bitset<100>& vorhanden,
                                                      const TaVoSteuerFallBase& fall) {
  const std::bitset<100> fehlend = ~vorhanden & pflichtKennzahlen;
  std::vector<int> ergebnis;
  const bool svzPlan = istSvzPlan(anmeldungsart);
  if (fehlend.none() && !svzPlan) return ergebnis;  // the usual case
  if (svzPlan) {
    // An SVZ registration needs the manufacturer field and, when it registers
    // the special prepayment, the prepayment itself.
    if (fehlend.test(9)) ergebnis.push_back(9);
    if (istSvzAnmeldung(fall) && !vorhanden.test(38)) ergebnis.push_back(38);
    return ergebnis;
  }
  for (int n = 0; n < 100; ++n) {
    if (fehlend.test(n)) ergebnis.push_back(n);
  }
  return ergebnis;
}

std::vector<PAAR> KennzahlPlan::getPaare() { return repository.getPaare(); }

std::bitset<100> KennzahlPlan::getPflichtKennzahlen() const { return pflichtKennzahlen; }

bool KennzahlPlan::isNumeric(const std::string& s, bool trimmen) {
  if (s.empty()) return false;
  std::string rest = (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
  if (trimmen) rest = util::trim(rest);
  return !rest.empty() && util::isAllDigits(rest);
}

int KennzahlPlan::zeitraum2Monat(int zeitraum) { return zeitraumregel::monatVon(zeitraum); }

}  // namespace plausa
