#include "validation/steuerfall_validator.h"

#include <bitset>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "domain/befund.h"
#include "domain/feld_typen.h"
#include "domain/kennzahl_nummer.h"
#include "domain/meldungs_katalog.h"
#include "domain/zeitraum_regeln.h"
#include "frame/ablaufverfolgung.h"
#include "gemeinsam/text.h"
#include "kennzahl/kennzahl_plan.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/logger.h"
#include "validation/kz09_uebernahme.h"

namespace plausa {

namespace {

using tavo::data::TaVoSteuerFallBase;

const char* const kBereiche[] = {"BERATER", "UNTERNEHMER", "MANDANT"};
const char* const kAdressFelder[] = {"_BEZEICHNUNG",   "_NAME",
                                     "_NACHNAME",      "_VORNAME",
                                     "_NUMMER",        "_BEARBEITER_KENNZEICHEN",
                                     "_NAMENSVORSATZ", "_NAMENSZUSATZ",
                                     "_STRASSE",       "_HAUSNUMMER",
                                     "_HSNR_ZUSATZ",   "_ANSCHRIFTEN_ZUSATZ",
                                     "_ORT",           "_PLZ",
                                     "_AUSLANDS_PLZ",  "_LAND",
                                     "_POSTFACH",      "_POSTFACH_ORT",
                                     "_POSTFACH_PLZ",  "_GROSSKUNDEN_PLZ"};

// Findings of one run; every report marks the run as failed.
class Melder {
 public:
  Melder(PruefErgebnis& ergebnis, MeldungsKatalog& katalog)
      : ergebnis_(ergebnis), katalog_(katalog) {}

  void melde(const Befund& befund, const std::string& feld) {
    plausa::melde(befund, feld, katalog_, ergebnis_);
    ok_ = false;
  }
  void fehlgeschlagen() { ok_ = false; }
  bool ok() const { return ok_; }

 private:
  PruefErgebnis& ergebnis_;
  MeldungsKatalog& katalog_;
  bool ok_ = true;
};

// Kennzahl numbers in findings: at least two digits, "09".
std::string zweistellig(int kennzahl) { return util::padLeft(util::toString(kennzahl), 2, '0'); }

bool istKennzahlNummer(int n) { return n >= 0 && n < 100; }

// The last two characters of the period string read as a number; -1 when
// the string is too short to carry a period code.
int zeitraumCode(const Veranlagungszeitraum& zeitraum) {
  const std::string& wert = zeitraum.getWert();
  if (wert.size() < 2) return -1;
  return util::toInt(wert.substr(wert.size() - 2));
}

// The state prefix: the first two characters of the tax-office number written
// in decimal, read as a number ("-5..." gives -5), computed without the text.
int landesnummerVon(const TaVoSteuerFallBase& fall) {
  const long nummer = fall.getFinanzamtsnummer();
  const bool negativ = nummer < 0;
  // A minus sign is the first of the two characters.
  unsigned long ziffern =
      negativ ? 0UL - static_cast<unsigned long>(nummer) : static_cast<unsigned long>(nummer);
  while (ziffern >= (negativ ? 10UL : 100UL)) ziffern /= 10;
  return negativ ? -static_cast<int>(ziffern) : static_cast<int>(ziffern);
}

// The period the data service is asked for: the year alone. The years of
// this century are made once per process, since every run needs one.
const Veranlagungszeitraum& jahresZeitraum(int jahr, Veranlagungszeitraum& eigener) {
  constexpr int kErstes = 2000;
  constexpr int kJahre = 100;
  struct Tabelle {
    Tabelle() {
      for (int i = 0; i < kJahre; ++i) jahre[i] = Veranlagungszeitraum(kErstes + i, "YYYY");
    }
    Veranlagungszeitraum jahre[kJahre];
  };
  if (jahr >= kErstes && jahr < kErstes + kJahre) {
    static const Tabelle tabelle;
    return tabelle.jahre[jahr - kErstes];
  }
  eigener = Veranlagungszeitraum(jahr, "YYYY");
  return eigener;
}

char typBuchstabe(const tavo::data::KennzahlMetaInformation& info) {
  const auto format = info.getFormat();
  return format ? format->getTyp() : '\0';
}

// The address field names, area by area and within an area suffix by suffix,
// joined once for the process.
const std::vector<std::string>& adressFeldNamen() {
  static const std::vector<std::string> namen = [] {
    std::vector<std::string> n;
    for (const char* bereich : kBereiche) {
      for (const char* feld : kAdressFelder) n.push_back(std::string(bereich) + feld);
    }
    return n;
  }();
  return namen;
}

void pruefeAdressBereiche(const TaVoSteuerFallBase& fall, Melder& melder) {
  for (const std::string& name : adressFeldNamen()) {
    bool gefunden = false;
    fall.getFeldWert(gefunden, name, 1, 1);
    if (gefunden) {
      melder.melde(befund::kKz09Ungueltig, kOhneFeld);
      return;
    }
  }
}

void pruefeKennzahlen(TaVoSteuerFallBase& fall, PruefErgebnis& ergebnis,
                      const tavo::service::TaVoUfaVzDatenService* daten, KennzahlPlan& plan,
                      Melder& melder, std::bitset<100>& gueltigeKennzahlen) {
  tavo::data::KennzahlMetaInformation info;
  std::string ohnePunkt;  // an amount without its point, reused from field to field
  for (tavo::data::FeldIterator* it = fall.getFeldIterator(); it != nullptr && it->istGueltig();
       it->weiter()) {
    const std::string name = it->getName();
    if (!util::isAllDigits(name)) continue;

    if (daten == nullptr || !daten->getKennzahlMetaInformation(it->getFeldSchluessel(), info) ||
        !daten->isKennzahl(name)) {
      melder.melde(befund::kKennzahlUngueltig, name);
      continue;
    }
    // Whether the case has the field (index 0, name, 1, 1) and its value, in
    // one look-up. The value is read in place; the checks do not change the
    // case.
    bool gefunden = false;
    const std::string& vorhanden = fall.getFeldWert(gefunden, 0, name, 1, 1);
    if (!gefunden) continue;
    const std::string* wert = &vorhanden;
    if (vorhanden.empty()) {
      melder.melde(befund::kWertLeer, name);
      continue;
    }
    if (feldtyp::inGruppe(typBuchstabe(info), feldtyp::kCent)) {
      const std::size_t punkt = vorhanden.find('.');
      if (punkt == std::string::npos) {
        melder.melde(befund::kDezimalpunktFehlt, name);
        continue;
      }
      // Two digits after the point: the amount in whole cents. Any other
      // position is left for the plan to refuse.
      if (punkt + 3 == vorhanden.size()) {
        ohnePunkt.assign(vorhanden, 0, punkt).append(vorhanden, punkt + 1, 2);
        wert = &ohnePunkt;
      }
    }

    if (plan.checkKennzahl(name, *wert, info, ergebnis, fall) == 0) {
      const int kennzahl = kennzahlNummer(name);
      if (istKennzahlNummer(kennzahl)) gueltigeKennzahlen.set(static_cast<std::size_t>(kennzahl));
    } else {
      melder.fehlgeschlagen();
    }
  }
}

bool gesetzt(const std::bitset<100>& bits, int kennzahl) {
  return istKennzahlNummer(kennzahl) && bits.test(static_cast<std::size_t>(kennzahl));
}

}  // namespace

bool pruefeVersion(const TaVoSteuerFallBase& fall, int jahr, int zeitraum, bool mitKz687879) {
  const auto* anmeldung = dynamic_cast<const tavo::data::anmst::TaVoAnmeldeSteuerFall*>(&fall);
  static const std::string ohneVersion;
  const std::string& version = anmeldung != nullptr ? anmeldung->getVersion() : ohneVersion;
  if (version.size() != 6) return false;
  int versionsJahr = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (version[i] < '0' || version[i] > '9') return false;
    versionsJahr = versionsJahr * 10 + (version[i] - '0');
  }
  if (versionsJahr != jahr) return false;

  // The last two characters.
  const bool erste = version[4] == '0' && version[5] == '1';
  const bool zweite = version[4] == '0' && version[5] == '2';
  const bool ersteOderZweite = erste || zweite;
  if (jahr != 2011) return erste;

  const Unterfallart unterfallart = fall.getUnterfallart();
  if (unterfallart == Unterfallart(58)) {
    if (!zeitraumregel::imZweitenHalbjahr(zeitraum)) return erste;
    return mitKz687879 ? zweite : ersteOderZweite;
  }
  if (unterfallart == Unterfallart(57)) return ersteOderZweite;
  return true;
}

bool validateMit(TaVoSteuerFallBase& fall, const Unterfallart& unterfallart,
                 PruefErgebnis& ergebnis, const DatenServiceQuelle& quelle) {
  MeldungsKatalog katalog;
  static const std::string kKategorie = "tavo.ust.lstvalidator";  // no text made per run
  tavo::tools::Logger* logger = tavo::tools::Logger::getInstance(kKategorie);
  tavo::pluginbasis::intern::Ablaufverfolgung::schreibeEintritt(logger, "validate");

  Melder melder(ergebnis, katalog);
  const int landesnummer = landesnummerVon(fall);
  const Veranlagungszeitraum& zeitraumDesFalls = fall.getVeranlagungszeitraum();
  const int zeitraum = zeitraumCode(zeitraumDesFalls);
  const int jahr = zeitraumDesFalls.getJahr();
  Veranlagungszeitraum eigenesJahr;
  const std::unique_ptr<tavo::service::TaVoUfaVzDatenService> daten(
      quelle ? quelle(unterfallart, jahresZeitraum(jahr, eigenesJahr)) : nullptr);
  KennzahlPlan plan(jahr, zeitraum, landesnummer);
  std::bitset<100> gueltigeKennzahlen;

  if (zeitraum == 19) {
    melder.melde(befund::kZeitraumFalsch, kOhneFeld);
  }

  bool mitKz687879 = false;
  for (const char* kennzahl : zeitraumregel::kKennzahlenAbJuli2011) {
    mitKz687879 = mitKz687879 || fall.hatFeld(kennzahl, 1, 1);
  }
  if (!pruefeVersion(fall, jahr, zeitraum, mitKz687879)) {
    melder.melde(befund::kVersionUngueltig, kOhneFeld);
  }

  bool kz09Gefunden = false;
  const std::string kz09 = fall.getFeldWert(kz09Gefunden, "09", 1, 1);
  if (kz09Gefunden && kz09.size() != 5) pruefeAdressBereiche(fall, melder);
  if (kz09.size() >= 10) uebernehmeKz09(kz09, fall, logger);

  pruefeKennzahlen(fall, ergebnis, daten.get(), plan, melder, gueltigeKennzahlen);

  for (const int kennzahl : plan.checkPflichtKennzahlen(gueltigeKennzahlen, fall)) {
    melder.melde(befund::kPflichtFehlt, zweistellig(kennzahl));
  }

  for (const auto& paar : plan.getPaare()) {
    const bool basis = gesetzt(gueltigeKennzahlen, paar.bemessungsgrundlage);
    const bool steuer = gesetzt(gueltigeKennzahlen, paar.steuer);
    if (basis != steuer) {
      melder.melde(befund::kPaarUnvollstaendig,
                   zweistellig(basis ? paar.bemessungsgrundlage : paar.steuer));
    }
  }
  return melder.ok();
}

bool validate(TaVoSteuerFallBase& fall, const Unterfallart& unterfallart, PruefErgebnis& ergebnis) {
  return validateMit(fall, unterfallart, ergebnis, &tavo::service::getUfaVzDatenService);
}

}  // namespace plausa
