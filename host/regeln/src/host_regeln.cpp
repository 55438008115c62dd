/*
 * Checks one return against the form of its kind and month and collects findings, each with a key,
 * a field and a German message. pruefe() hands a covered case to a Pruefer, which picks the
 * Formular, checks the version and each field, then the pairs, the mandatory Kennzahl and the
 * arithmetic. The field pass must come first, since it records the values and refusals the later
 * steps read. The forms are indexed once from the year table and shared by all calls, while each
 * call has a Pruefer of its own. The lookups and the rule catalogue at the end serve callers that
 * explain the results.
 */
#include "tavo/regeln/host_regeln.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tavo/regeln/jahres_tabelle.h"

namespace tavo {
namespace regeln {

// The keys go unchanged into the findings and the catalogue, and the tests compare their text. A
// const at namespace scope is local to its file unless it was declared extern before, so the
// header's declarations have to precede these definitions.
const char* const kSchluesselZeitraum = "Regel_Zeitraum_ungueltig";
const char* const kSchluesselVersion = "Regel_Version_ungueltig";
const char* const kSchluesselKennzahl = "Regel_Kennzahl_unbekannt";
const char* const kSchluesselFormat = "Regel_Wert_Format";
const char* const kSchluesselVorzeichen = "Regel_Wert_Vorzeichen";
const char* const kSchluesselSteuerFehlt = "Regel_Steuer_fehlt";
const char* const kSchluesselBasisFehlt = "Regel_Basis_fehlt";
const char* const kSchluesselSteuerVorzeichen = "Regel_Steuer_Vorzeichen";
const char* const kSchluesselSteuerZuHoch = "Regel_Steuer_zu_hoch";
const char* const kSchluesselPflicht = "Regel_Pflicht_fehlt";

namespace {

using tavo::data::anmst::TaVoAnmeldeSteuerFall;
using tavo::nachrechnung::Befund;

// The highest rate of any form: no entered tax is above it.
constexpr std::int64_t kHoechsterSatz = 19;
// A value is quoted in a message up to this many bytes.
constexpr std::size_t kZitatLaenge = 40;

// Compares with the range instead of calling isdigit, so a byte above 0x7F, negative where char is
// signed, is simply no digit.
bool istZiffer(char c) { return c >= '0' && c <= '9'; }

bool nurZiffern(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!istZiffer(c)) return false;
  }
  return true;
}

// "[-]1234" in whole euros, "[-]1234.56" in cents; the sign is read here,
// whether it is allowed is asked apart.
std::optional<std::int64_t> liesBetrag(const std::string& s, bool cent) {
  return cent ? nachrechnung::liesCent(s, true) : nachrechnung::liesEuro(s);
}

bool istDatum(int jahr, int monat, int tag) {
  static constexpr int kTage[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before the table is read, because kTage[monat - 1] would reach outside it
  // for month 0 or 13.
  if (jahr < 1900 || monat < 1 || monat > 12 || tag < 1 || tag > kTage[monat - 1]) return false;
  const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
  // The table grants February 29 days and this line takes the last one back outside leap years:
  // 29.02.2025 gets past the table but is refused, as 2025 is not divisible by 4, while 29.02.2024
  // stands.
  return monat != 2 || tag <= 28 || schaltjahr;
}

// atoi reports no error, so the range must be known to hold digits; the callers ask nurZiffern
// first.
int zahlAus(const std::string& s, std::size_t pos, std::size_t laenge) {
  return std::atoi(s.substr(pos, laenge).c_str());
}

// A date as the form writes it, TT.MM.JJJJ, or as the transfer format writes
// its other dates, JJJJMMTT.
bool liesDatum(const std::string& s) {
  // The three parts are joined so that one digit test covers them: 01.03.2025 is tested as
  // 01032025. The size is asked first, which keeps the fixed positions inside the string.
  if (s.size() == 10 && s[2] == '.' && s[5] == '.' &&
      nurZiffern(s.substr(0, 2) + s.substr(3, 2) + s.substr(6))) {
    return istDatum(zahlAus(s, 6, 4), zahlAus(s, 3, 2), zahlAus(s, 0, 2));
  }
  return s.size() == 8 && nurZiffern(s) &&
         istDatum(zahlAus(s, 0, 4), zahlAus(s, 4, 2), zahlAus(s, 6, 2));
}

// Kz 09 names the maker of the program in five digits, optionally followed by
// fields of the adviser and the client after a '*'.
bool liesHersteller(const std::string& s) {
  // What follows the '*' is not looked at: 12345 and 12345*Berater*Mandant pass, 1234 and 123456
  // do not.
  return s.size() >= 5 && nurZiffern(s.substr(0, 5)) && (s.size() == 5 || s[5] == '*');
}

bool istText(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    // Without the cast a byte such as 0xFC would be negative where char is signed and would be
    // refused as a control character.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string kz(const char* k) { return std::string("Kz ") + k; }

std::string zitat(const std::string& wert) {
  if (wert.size() <= kZitatLaenge) return "\"" + wert + "\"";
  return "\"" + wert.substr(0, kZitatLaenge) + "...\"";
}

std::string euro(std::int64_t cent) { return nachrechnung::formatiereCent(cent) + " EUR"; }

// The years in which Kennzahl `k` of kind `ufa` is on the host's forms, as
// "2014 bis 2018" or "2023 bis 2026"; "" when never.
std::string jahreVon(int ufa, const std::string& k) {
  // One flag per covered year lets rows of the same Kennzahl overlap or adjoin and still come out
  // as a single span.
  std::array<bool, kLetztesHostJahr - kErstesHostJahr + 1> da{};
  for (const JahresZeile* z : getAlleJahresZeilen()) {
    if (z->unterfallart != ufa || k != z->kz) continue;
    // von and bis are YYYYMM, so dividing by 100 leaves the year; a row that holds for only some
    // months marks the whole year. The clamping keeps the index into da in bounds when a row
    // starts before or ends after the covered years.
    for (int j = std::max(z->von / 100, kErstesHostJahr);
         j <= std::min(z->bis / 100, kLetztesHostJahr); ++j)
      da[j - kErstesHostJahr] = true;
  }
  std::string text;
  for (int j = kErstesHostJahr; j <= kLetztesHostJahr; ++j) {
    // Only the first year of a run gets past this line, since the loop below writes the run to its
    // end. With 2014 to 2018 set, 2014 writes "2014 bis 2018" and the next four years are skipped
    // because the year before them is set.
    if (!da[j - kErstesHostJahr] || (j > kErstesHostJahr && da[j - 1 - kErstesHostJahr])) continue;
    int ende = j;
    while (ende < kLetztesHostJahr && da[ende + 1 - kErstesHostJahr]) ++ende;
    if (!text.empty()) text += ", ";
    text += ende == j ? std::to_string(j) : std::to_string(j) + " bis " + std::to_string(ende);
  }
  return text;
}

// A Kennzahl's number as an index: two digits ("09") or three without a
// leading zero ("500"); -1 for any other name.
int kennzahlIndex(const char* k, std::size_t laenge) {
  // Three digits with a leading zero are refused so that no two names share an index: 009 would
  // otherwise land on 9, the place of 09. Two digits give 0 to 99 and three give 100 to 999, which
  // fits the 1000 entries of Formular::index.
  if ((laenge != 2 && laenge != 3) || (laenge == 3 && k[0] == '0')) return -1;
  int n = 0;
  for (std::size_t i = 0; i < laenge; ++i) {
    if (!istZiffer(k[i])) return -1;
    n = n * 10 + (k[i] - '0');
  }
  return n;
}

// The rows of one month's form, indexed once for all months.
struct Formular {
  std::vector<const JahresZeile*> zeilen;
  std::array<std::uint8_t, 1000> index{};  // Kennzahl -> position in zeilen + 1, 0 if none
  // One row marked kAbgeleitet is enough to set this for the whole month's form.
  bool abgeleitet = false;

  // The position of Kennzahl `k` in zeilen plus one, 0 if the form has none.
  int position(const std::string& k) const { return position(k.data(), k.size()); }
  int position(const char* k, std::size_t laenge) const {
    const int i = kennzahlIndex(k, laenge);
    return i < 0 ? 0 : index[i];
  }
  const JahresZeile* finde(const char* k) const {
    const int i = kennzahlIndex(k, std::strlen(k));
    return i < 0 || index[i] == 0 ? nullptr : zeilen[index[i] - 1];
  }
};

constexpr int kJahre = kLetztesHostJahr - kErstesHostJahr + 1;

const Formular* formularVon(int ufa, int jahrMonat) {
  // A local static is initialised once even if several threads arrive together, and nothing
  // changes it afterwards, so the pointers handed out stay valid and can be read without a lock.
  static const std::vector<Formular> alle = [] {
    std::vector<Formular> v(2 * kJahre * 12);
    for (int art = 0; art < 2; ++art) {
      for (int j = 0; j < kJahre; ++j) {
        for (int m = 1; m <= 12; ++m) {
          // Kind 58 comes first, then kind 57, each as years of twelve months. The lookup at the
          // end must use the same formula: with 2014 as the first of 13 years, kind 58 in 202503
          // is (0 + 11) * 12 + 2 = 134, and kind 57 in 201401 is 13 * 12 = 156.
          Formular& f = v[(art * kJahre + j) * 12 + m - 1];
          f.zeilen = getJahresZeilen(art == 0 ? 58 : 57, (kErstesHostJahr + j) * 100 + m);
          for (std::size_t i = 0; i < f.zeilen.size(); ++i) {
            const JahresZeile* z = f.zeilen[i];
            if (z->sicherheit == Sicherheit::kAbgeleitet) f.abgeleitet = true;
            // The position plus one is kept in a byte, which limits a form to 255 rows; werte_ in
            // Pruefer has 256 entries to match. The table's names must be ones kennzahlIndex
            // accepts, as its result is used as the index directly.
            f.index[kennzahlIndex(z->kz, std::strlen(z->kz))] = static_cast<std::uint8_t>(i + 1);
          }
        }
      }
    }
    return v;
  }();
  const int jahr = jahrMonat / 100;
  const int monat = jahrMonat % 100;
  if ((ufa != 58 && ufa != 57) || !deckt(ufa, jahr) || monat < 1 || monat > 12) return nullptr;
  return &alle[((ufa == 58 ? 0 : 1) * kJahre + jahr - kErstesHostJahr) * 12 + monat - 1];
}

// Runs the rules for a single case and is meant for one use, since form_, jahr_, abgelehnt_ and
// werte_ are filled on the way and not reset. It holds references to the case and the result, so
// both must outlive it.
class Pruefer {
 public:
  Pruefer(const TaVoAnmeldeSteuerFall& fall, Pruefung& p) : fall_(fall), p_(p) {}

  void pruefe() {
    const int ufa = fall_.getUnterfallart().getCode();
    const int jahr = fall_.getVeranlagungszeitraum().getJahr();
    const std::string& periode = fall_.getVeranlagungszeitraum().getWert();
    // -1 stands for a period that is not six characters long with two digits at the end. It
    // matches none of the accepted codes, so either kind reports it.
    const int code =
        periode.size() == 6 && nurZiffern(periode.substr(4)) ? zahlAus(periode, 4, 2) : -1;
    // A period the kind does not have is said once; the fields are then
    // checked by the year's last month.
    int monat = 12;
    bool zeitraumGueltig = true;
    if (ufa == 58 && code >= 1 && code <= 12) {
      monat = code;
    } else if (ufa == 58 && code >= 41 && code <= 44) {
      // A quarter is checked by the form of its last month: 43 gives (43 - 40) * 3 = 9, September.
      monat = (code - 40) * 3;
    } else if (ufa == 58) {
      zeitraumGueltig = false;
      melde(kSchluesselZeitraum, "",
            "Den Zeitraum " + periode.substr(4) +
                " gibt es f\xFC"
                "r die Umsatzsteuer-Voranmeldung nicht: erlaubt sind die Monate "
                "01 bis 12 und die Quartale 41 bis 44.");
    } else if (code != 0) {
      zeitraumGueltig = false;
      melde(kSchluesselZeitraum, "",
            "Den Zeitraum " + periode.substr(4) +
                " gibt es f\xFC"
                "r die Sondervorauszahlung nicht: sie wird f\xFC"
                "r das Jahr "
                "angemeldet, Zeitraum 00.");
    }
    jahr_ = jahr;
    form_ = formularVon(ufa, jahr * 100 + monat);
    if (form_ == nullptr) return;
    p_.abgeleitet = form_->abgeleitet;
    pruefeVersion();
    // Every field has to pass here before the pairs are looked at, because a tax may stand before
    // its base and a refusal may come late.
    for (std::size_t i = 0; i < fall_.getFeldAnzahl(); ++i) {
      const FeldSchluessel& k = fall_.getFeldSchluessel(i);
      // Index 0 and index -1 both count as the plain value. Other occurrences have their format
      // and sign checked as well but supply no amount to the pairs.
      pruefeFeld(k.name, fall_.getFeldWertAn(i),
                 (k.index == 0 || k.index == -1) && k.nr1 == 1 && k.nr2 == 1);
    }
    pruefePaare();
    if (ufa == 58) {
      // Kind 58 needs Kz 83 in each case, kind 57 needs Kz 38 only if istSVZAnmeldung() is true.
      pruefePflicht("83");
    } else if (fall_.istSVZAnmeldung()) {
      pruefePflicht("38");
    }
    // With a wrong period the fields were checked by December's form, which need not be the right
    // one for a sum, so Kz 83 is not compared then.
    if (ufa == 58 && zeitraumGueltig) rechne();
  }

 private:
  void melde(const char* schluessel, const std::string& feld, std::string meldung) {
    p_.befunde.push_back(Befund{schluessel, feld, std::move(meldung)});
  }

  // The version attribute: YYYY01 as the returns of every year carry it;
  // from 2019 on also the year alone, as the newer returns write it.
  void pruefeVersion() {
    const std::string& v = fall_.getVersion();
    char j[5];
    // Writes the year from its last digit backwards: 2025 puts 5, 2, 0 and 2 into places 3 to 0.
    // Four places are enough because only covered years get this far.
    for (int i = 3, rest = jahr_; i >= 0; --i, rest /= 10)
      j[i] = static_cast<char>('0' + rest % 10);
    j[4] = '\0';
    const bool jahrVorn = v.size() >= 4 && v.compare(0, 4, j, 4) == 0;
    // An empty version gives no finding. Otherwise 2025 accepts 202501 and 2025, while 2016
    // accepts only 201601.
    if (v.empty() || (jahrVorn && v.size() == 6 && v[4] == '0' && v[5] == '1') ||
        (jahrVorn && v.size() == 4 && jahr_ >= 2019)) {
      return;
    }
    const std::string jt = j;
    melde(kSchluesselVersion, "",
          "Die Version " + zitat(v) + " passt nicht zum Jahr " + jt + ": erwartet " + jt + "01" +
              (jahr_ >= 2019 ? " oder " + jt : std::string()) + ".");
  }

  // `einfach`: the field is the Kennzahl's one value (index 0, numbers 1/1),
  // the one the pairs and the computation read.
  void pruefeFeld(const std::string& name, const std::string& wert, bool einfach) {
    if (!nurZiffern(name)) return;  // address and record fields are not the form's lines
    const int position = form_->position(name);
    const JahresZeile* z = position == 0 ? nullptr : form_->zeilen[position - 1];
    // The value is noted before it is checked, so a refused one still counts as present and the
    // pair check does not call it missing as well. If a field is repeated, the first value stays.
    // Only the address is kept, so the strings of the case must not move while the Pruefer works.
    if (einfach && position != 0 && werte_[position - 1] == nullptr) werte_[position - 1] = &wert;
    if (z == nullptr) {
      // Scans the whole year table, which is why it is asked only once a Kennzahl has turned out
      // to be unknown.
      const std::string jahre = jahreVon(fall_.getUnterfallart().getCode(), name);
      melde(kSchluesselKennzahl, name,
            kz(name.c_str()) + " gibt es im Vordruck " + std::to_string(jahr_) +
                (jahre.empty() ? std::string(" nicht.") : " nicht; es gibt sie " + jahre + "."));
      zurueckgewiesen(name);
      return;
    }
    // Stays empty when the value fits its kind, so it serves both as the flag for a format error
    // and as the end of the message.
    std::string erwartet;
    switch (z->art) {
      case WertArt::kBetragEuro:
        if (!liesBetrag(wert, false))
          erwartet =
              "ein Betrag in vollen Euro ohne f\xFC"
              "hrende Nullen (z. B. 1234)";
        break;
      case WertArt::kBetragCent:
      case WertArt::kSteuer:
        if (!liesBetrag(wert, true)) {
          erwartet =
              "ein Betrag in Euro und Cent mit Dezimalpunkt und zwei Nachkommastellen ohne "
              "f\xFC"
              "hrende Nullen (z. B. 1234.56)";
        }
        break;
      case WertArt::kKennzeichen:
        if (wert != "1") erwartet = "das Kennzeichen 1";
        break;
      case WertArt::kDatum:
        if (!liesDatum(wert)) erwartet = "ein Datum TT.MM.JJJJ oder JJJJMMTT";
        break;
      case WertArt::kText:
        // Kz 09 shares its kind with free text but has a format of its own, so it is picked out by
        // name.
        if (name == "09" ? !liesHersteller(wert) : !istText(wert)) {
          erwartet = name == "09" ? "eine Herstellerkennung aus f\xFC"
                                    "nf Ziffern"
                                  : "ein Text ohne Steuerzeichen";
        }
        break;
    }
    // The sign is asked only of a value that could be read, so a value gets at most one of the two
    // findings: -5.00 in Kz 39 is well formed and fails on its sign alone.
    if (!erwartet.empty()) {
      melde(kSchluesselFormat, name,
            "Der Wert " + zitat(wert) + " von " + kz(z->kz) +
                " ist kein g\xFC"
                "ltiger Wert: erwartet " +
                erwartet + ".");
      zurueckgewiesen(name);
    } else if (!z->minusErlaubt && !wert.empty() && wert[0] == '-') {
      melde(kSchluesselVorzeichen, name, kz(z->kz) + " darf nicht negativ sein.");
      zurueckgewiesen(name);
    }
  }

  // A value the rules refused stays out of the computation of Kz 83.
  void zurueckgewiesen(const std::string& name) {
    // betrag() compares just the name, so one refused occurrence takes the whole Kennzahl out of
    // the pairs.
    abgelehnt_.push_back({PruefErgebnis::Fehler::Form::kName, "", 0, "", name, 0, 1, 1, ""});
  }

  // The value of a readable amount of the case, or nullopt (absent or refused).
  std::optional<std::int64_t> betrag(const JahresZeile* z, bool& da) const {
    const int position = form_->position(z->kz, std::strlen(z->kz));
    const std::string* wert = position == 0 ? nullptr : werte_[position - 1];
    // Tells the two empty results apart: da is false for an absent value and true for one that was
    // refused.
    da = wert != nullptr;
    if (wert == nullptr) return std::nullopt;
    for (const auto& f : abgelehnt_) {
      if (f.feld == z->kz) return std::nullopt;
    }
    return liesBetrag(*wert, z->art != WertArt::kBetragEuro);
  }

  void pruefePaare() {
    for (const JahresZeile* z : form_->zeilen) {
      if (*z->paar == '\0' || z->rechnung != Rechnung::kOhne) continue;  // from the base's side
      const JahresZeile* s = form_->finde(z->paar);
      // The partner need not be on this month's form; there is nothing to compare then.
      if (s == nullptr) continue;
      bool basisDa = false;
      bool steuerDa = false;
      const std::optional<std::int64_t> basis = betrag(z, basisDa);
      const std::optional<std::int64_t> steuer = betrag(s, steuerDa);
      // Presence decides here, not readability, so a refused tax is not reported again as missing.
      // Base 1000 with no tax or with 0.00 gives the finding, base 0 without a tax gives none. The
      // branch below is the reverse case and names the tax as the field.
      if (basis && *basis != 0 && (!steuerDa || (steuer && *steuer == 0))) {
        melde(kSchluesselSteuerFehlt, z->kz,
              "Zur Bemessungsgrundlage " + kz(z->kz) + " fehlt die Steuer " + kz(s->kz) + ".");
      } else if (steuer && *steuer != 0 && !basisDa) {
        melde(kSchluesselBasisFehlt, s->kz,
              "Zur Steuer " + kz(s->kz) + " fehlt die Bemessungsgrundlage " + kz(z->kz) + ".");
      }
      // Sign and height are separate questions and need both amounts. Base 100 with a tax of
      // -20.00 gets both findings.
      if (!basis || !steuer) continue;
      if ((*basis > 0 && *steuer < 0) || (*basis < 0 && *steuer > 0)) {
        melde(kSchluesselSteuerVorzeichen, s->kz,
              "Die Steuer " + kz(s->kz) +
                  " hat ein anderes Vorzeichen als ihre Bemessungsgrundlage " + kz(z->kz) + ".");
      }
      // No rate of the forms is above 19 %, and a base in whole euros hides
      // up to 0,99 EUR.
      const std::int64_t grenze = std::llabs(*basis) * kHoechsterSatz + 99;
      // Euros times percent are cents already: base 100 gives 100 * 19 + 99 = 1999, so 19.99
      // passes and 20.00 is reported. Absolute values hold a negative pair to the same limit, and
      // base 0 still leaves room for 0.99.
      if (std::llabs(*steuer) > grenze) {
        melde(kSchluesselSteuerZuHoch, s->kz,
              "Die Steuer " + kz(s->kz) + " (" + euro(*steuer) +
                  ") ist h\xF6"
                  "her als 19 % ihrer "
                  "Bemessungsgrundlage " +
                  kz(z->kz) +
                  " zuz\xFC"
                  "glich 0,99 EUR (" +
                  euro(grenze) + ").");
      }
    }
  }

  void pruefePflicht(const char* k) {
    // Asks whether the field is there, not whether its value is good: a refused Kz 83 has its own
    // finding and is not called missing too.
    if (fall_.hatFeld(0, k, 1, 1)) return;
    melde(kSchluesselPflicht, k,
          kz(k) + " fehlt; sie ist im Vordruck " + std::to_string(jahr_) + " Pflicht.");
  }

  // Kz 83 by the arithmetic checks, leaving out what the rules refused; of
  // their findings only the comparison of Kz 83 is new here.
  void rechne() {
    p_.nachrechnung = nachrechnung::rechne(fall_, &abgelehnt_);
    std::vector<Befund>& alle = p_.nachrechnung.befunde;
    if (alle.empty()) return;
    std::vector<Befund> eigene;
    for (Befund& b : alle) {
      if (b.schluessel == nachrechnung::kSchluesselKz83Abweichung) eigene.push_back(b);
    }
    // The list inside nachrechnung is cut down as well, so it holds the same arithmetic findings
    // as p_.befunde. This has to be a copy, since the next line still reads eigene.
    alle = eigene;
    p_.befunde.insert(p_.befunde.end(), eigene.begin(), eigene.end());
  }

  const TaVoAnmeldeSteuerFall& fall_;
  Pruefung& p_;
  const Formular* form_ = nullptr;
  int jahr_ = 0;
  // Filled by the field checks, then read by betrag() and handed to the arithmetic.
  std::vector<PruefErgebnis::Fehler> abgelehnt_;
  std::array<const std::string*, 256> werte_{};  // the values by position in the form
};

}  // namespace

bool deckt(int unterfallart, int jahr) {
  return (unterfallart == 58 || unterfallart == 57) && jahr >= kErstesHostJahr &&
         jahr <= kLetztesHostJahr;
}

// Turns the period into a month as Pruefer::pruefe does, and the two have to stay alike so that a
// label comes from the form the case was checked by: quarter 42 reads June, an invalid period
// December. The result is nullptr if there is no form or the form lacks the Kennzahl; otherwise it
// is the row's own text, not a copy.
const char* getBezeichnung(const TaVoAnmeldeSteuerFall& fall, const std::string& kz) {
  const int ufa = fall.getUnterfallart().getCode();
  const Veranlagungszeitraum& z = fall.getVeranlagungszeitraum();
  const std::string& periode = z.getWert();
  const int code =
      periode.size() == 6 && nurZiffern(periode.substr(4)) ? zahlAus(periode, 4, 2) : -1;
  const int monat = ufa == 58 && code >= 1 && code <= 12    ? code
                    : ufa == 58 && code >= 41 && code <= 44 ? (code - 40) * 3
                                                            : 12;
  const Formular* f = formularVon(ufa, z.getJahr() * 100 + monat);
  const int position = f == nullptr ? 0 : f->position(kz);
  return position == 0 ? nullptr : f->zeilen[position - 1]->text;
}

// Also false where there is no form at all, so false alone does not mean that the period is
// covered.
bool istAbgeleitet(int unterfallart, int jahrMonat) {
  const Formular* f = formularVon(unterfallart, jahrMonat);
  return f != nullptr && f->abgeleitet;
}

// For a kind or year that is not covered the result is empty, just as for a case without findings;
// deckt() tells the two apart.
Pruefung pruefe(const TaVoAnmeldeSteuerFall& fall) {
  Pruefung p;
  if (!deckt(fall.getUnterfallart().getCode(), fall.getVeranlagungszeitraum().getJahr())) return p;
  Pruefer(fall, p).pruefe();
  return p;
}

// Built on the first call and shared afterwards. The German patterns repeat the messages put
// together in Pruefer and have to be changed along with them. The literal with \xDF is split
// because a hex escape takes in every hex digit after it and would swallow the e of "erhalb".
const std::vector<Regel>& getRegelKatalog() {
  // clang-format off
  static const std::vector<Regel> katalog = {
      {kSchluesselZeitraum, "2014-2026, 57 and 58",
       "The period: a month 01 to 12 or a quarter 41 to 44 for kind 58, 00 for kind 57.",
       "Den Zeitraum <Wert> gibt es f\xFC" "r die Umsatzsteuer-Voranmeldung nicht: erlaubt sind "
       "die Monate 01 bis 12 und die Quartale 41 bis 44."},
      {kSchluesselVersion, "2014-2026, 57 and 58",
       "The version attribute: YYYY01, from 2019 on also YYYY.",
       "Die Version <Wert> passt nicht zum Jahr <Jahr>: erwartet <Jahr>01 oder <Jahr>."},
      {kSchluesselKennzahl, "2014-2026, 57 and 58",
       "A Kennzahl the year's form does not have, or not in that period; names the years it "
       "exists in.",
       "<Kz> gibt es im Vordruck <Jahr> nicht; es gibt sie <Jahre>."},
      {kSchluesselFormat, "2014-2026, 57 and 58",
       "The value by its kind: whole euros for bases, two decimals after a point for taxes and "
       "amounts, 1 for a check box, a date, five digits for Kz 09; no leading zeros.",
       "Der Wert <Wert> von <Kz> ist kein g\xFC" "ltiger Wert: erwartet <Art>."},
      {kSchluesselVorzeichen, "2014-2026, 57 and 58",
       "A minus sign where the form allows none (Kz 39, 37, 50, 38).",
       "<Kz> darf nicht negativ sein."},
      {kSchluesselSteuerFehlt, "2014-2026, 58",
       "A base other than 0 without its tax (or with a tax of 0.00).",
       "Zur Bemessungsgrundlage <Kz> fehlt die Steuer <Kz>."},
      {kSchluesselBasisFehlt, "2014-2026, 58",
       "A tax other than 0.00 without its base.",
       "Zur Steuer <Kz> fehlt die Bemessungsgrundlage <Kz>."},
      {kSchluesselSteuerVorzeichen, "2014-2026, 58",
       "A tax of the other sign than its base.",
       "Die Steuer <Kz> hat ein anderes Vorzeichen als ihre Bemessungsgrundlage <Kz>."},
      {kSchluesselSteuerZuHoch, "2014-2026, 58",
       "A tax larger than 19 % of its base plus 0.99 EUR (no rate of the forms is higher).",
       "Die Steuer <Kz> (<Betrag>) ist h\xF6" "her als 19 % ihrer Bemessungsgrundlage <Kz> "
       "zuz\xFC" "glich 0,99 EUR (<Betrag>)."},
      {kSchluesselPflicht, "2014-2026, 57 and 58",
       "The mandatory Kennzahlen: Kz 83 of an advance return, Kz 38 of a special prepayment.",
       "<Kz> fehlt; sie ist im Vordruck <Jahr> Pflicht."},
      {nachrechnung::kSchluesselKz83Abweichung, "2008-2026, 58 (2008-2013 with --arithmetic)",
       "Kz 83 recomputed to the cent from the lines of the year's form, within the tax on "
       "0.99 EUR per computed line.",
       "Kz 83 (<Betrag>) weicht um <Betrag> von der Nachrechnung ab: berechnet <Betrag>."},
      {nachrechnung::kSchluesselSteuerZuHoch, "2008-2013, 58, with --arithmetic",
       "An entered tax larger than its base plus 0.99 EUR.",
       "Die Steuer <Kz> (<Betrag>) ist h\xF6" "her als ihre Bemessungsgrundlage <Kz> (<Betrag>)."},
      {nachrechnung::kSchluesselSteuerVorzeichen, "2008-2013, 58, with --arithmetic",
       "An entered tax of the other sign than its base.",
       "Die Steuer <Kz> hat ein anderes Vorzeichen als ihre Bemessungsgrundlage <Kz>."},
      {nachrechnung::kSchluesselSteuerFehlt, "2008-2013, 58, with --arithmetic",
       "A base other than 0 without its tax, where the plug-in does not report the pair.",
       "Zur Bemessungsgrundlage <Kz> fehlt die Steuer <Kz>."},
      {nachrechnung::kSchluesselWertAusgelassen, "2008-2013, 58, with --arithmetic",
       "A value refused or unreadable, or of a Kennzahl the period does not have, left out of "
       "the computation.",
       "Der Wert zu <Kz> ist ung\xFC" "ltig und bleibt au\xDF" "erhalb der Nachrechnung von Kz 83."},
  };
  // clang-format on
  return katalog;
}

}  // namespace regeln
}  // namespace tavo
