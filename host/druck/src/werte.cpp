// A case's values: amounts, fields and dates as a form shows them.

#include "werte.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "tavo/steuerfall.h"

namespace tavo {
namespace druck {

namespace {

constexpr long long kMaxCent = 1000000000000000000LL / 100;  // far beyond any field

// "1500.00", "-12", "10000" or "3.5" as cents; false for anything else,
// which is then printed as the case holds it.
bool leseCent(const std::string& text, long long* cent) {
  std::size_t i = 0;
  bool negativ = false;
  // The sign is consumed whether it is plus or minus; only a minus sets negativ.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativ = text[i++] == '-';
  long long euro = 0;
  std::size_t ziffern = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Checked before the multiplication, so euro stays near 10^15 at most and the later step to
    // cents cannot overflow a long long.
    if (euro > kMaxCent / 100) return false;
    euro = euro * 10 + (text[i++] - '0');
    ++ziffern;
  }
  long long rest = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::size_t nach = 0;
    // Stops after two decimals, so a third digit is left over and the length check below rejects
    // "1.234".
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && nach < 2) {
      rest = rest * 10 + (text[i++] - '0');
      ++nach;
    }
    if (nach == 0) return false;
    // A single decimal means tenths: "3.5" gives rest 5, then 50, and so 350 cents.
    if (nach == 1) rest *= 10;
  }
  // Needs at least one digit before the point and nothing left at the end, so ".5" and "12 " fail.
  // The target is written only on success.
  if (ziffern == 0 || i != text.size()) return false;
  *cent = (negativ ? -1 : 1) * (euro * 100 + rest);
  return true;
}

}  // namespace

// Counts from the right: for 1234567 a separator goes in where 6 and 3 digits remain, giving 1,
// 234 and 567. Expects a number without a sign; Zeichner::betrag passes the absolute value and
// adds the minus itself.
std::string gruppiere(long long zahl, const std::string& trenner) {
  std::string ziffern = std::to_string(zahl);
  std::string ziel;
  const std::size_t n = ziffern.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) ziel += trenner;
    ziel += ziffern[i];
  }
  return ziel;
}

// The amounts of a case, computed in the order the template defines them.
std::vector<Cent> rechne(const Formular& formular, const Werte& werte,
                         std::vector<std::string>* roh) {
  // All amounts start as none, so a step sees only the results of steps that come before it in
  // betragOrte.
  std::vector<Cent> betraege(formular.anzahlBetraege);
  roh->assign(formular.anzahlBetraege, std::string());
  for (const auto& ort : formular.betragOrte) {
    const Schritt& s = formular.seiten[ort.first].schritte[ort.second];
    Cent wert;
    if (s.bezug >= 0) {
      // A repeated amount takes over both the value and the raw text, so it prints the same even
      // when the case holds no number.
      wert = betraege[s.bezug];
      (*roh)[s.betrag] = (*roh)[s.bezug];
    } else if (s.berechnung.art == Berechnung::Art::kProzent) {
      const Cent& basis = betraege[s.berechnung.basis];
      if (basis) {
        // Commercial rounding: halves away from zero.
        const long long produkt = *basis * s.berechnung.satzHundertstel;
        // Works on the absolute value because integer division cuts towards zero. A basis of -50
        // cents at 900 gives -45000; 45000 + 5000 over 10000 is 5, and the sign comes back as -5.
        // A rate of 550 therefore means 5.5 per cent.
        const long long betrag = (std::llabs(produkt) + 5000) / 10000;
        wert = produkt < 0 ? -betrag : betrag;
      }
    } else if (s.berechnung.art == Berechnung::Art::kSumme) {
      for (const auto& [vorzeichen, index] : s.berechnung.summanden) {
        // Missing summands are skipped, and the sum stays none unless at least one is present.
        // That keeps "no value" apart from a sum of zero.
        if (betraege[index]) wert = wert.value_or(0) + vorzeichen * *betraege[index];
      }
    } else {
      const auto it = werte.kennzahlen.find(s.kennzahl);
      long long cent = 0;
      if (it != werte.kennzahlen.end() && !it->second.empty()) {
        if (leseCent(it->second, &cent)) {
          wert = cent;
        } else {
          (*roh)[s.betrag] = it->second;  // printed as it stands
        }
      }
    }
    // Runs before the value is stored, so later percentages and sums never start from an amount
    // beyond kMaxCent.
    if (wert && std::llabs(*wert) > kMaxCent) wert.reset();
    betraege[s.betrag] = wert;
  }
  return betraege;
}

// Applied only to what is shown; rechne keeps the sign and the zero for further computing.
// berechneBetraege and Zeichner::betrag both go through here, so the listed and the printed
// amounts follow the same rules.
Cent gezeigterBetrag(const Formular& formular, const Schritt& s, Cent wert) {
  if (wert && s.ohneVorzeichen) wert = std::llabs(*wert);
  if (wert && *wert == 0 && !formular.nullDrucken) wert.reset();
  return wert;
}

std::vector<BerechneterBetrag> berechneBetraege(const Formular& formular, const Werte& werte) {
  std::vector<std::string> roh;
  const std::vector<Cent> betraege = rechne(formular, werte, &roh);
  std::vector<BerechneterBetrag> ergebnis;
  for (const auto& ort : formular.betragOrte) {
    const Schritt& s = formular.seiten[ort.first].schritte[ort.second];
    // Amounts read from a Kennzahl are input, not results, and are left out. The others stay in
    // the list even when their value is none.
    if (!s.kennzahl.empty()) continue;
    ergebnis.push_back({s.name, gezeigterBetrag(formular, s, betraege[s.betrag])});
  }
  return ergebnis;
}

// The first of Kennzahl, source and parts that the step has decides, without falling through when
// its value is missing. An empty result tells Zeichner::feld to try the step's replacement.
std::string feldWert(const Schritt& s, const Werte& werte) {
  auto hole = [](const std::map<std::string, std::string>& quelle,
                 const std::string& name) -> std::string {
    const auto it = quelle.find(name);
    return it == quelle.end() ? std::string() : it->second;
  };
  if (!s.kennzahl.empty()) return hole(werte.kennzahlen, s.kennzahl);
  if (!s.quelle.empty()) {
    const std::string wert = hole(werte.quellen, s.quelle);
    // A creation date the form shows as a date (its footer's "Erstellt am:")
    // is the print's where the case gives none.
    if (wert.empty() && s.quelle == "ERSTELLUNGS_DATUM" && s.datumStil >= 0)
      return werte.druckDatum;
    return wert;
  }
  std::string text;
  for (const auto& [quelle, vortext] : s.teile) {
    const std::string teil = hole(werte.quellen, quelle);
    if (teil.empty()) continue;
    // A separator only between parts; a prefix that is a word stays.
    const bool trenner = vortext.find_first_not_of(" ,;-/") == std::string::npos;
    // With parts "A" and ", " before "B", the result is "A, B", but just "B" when the first is
    // empty.
    if (!text.empty() || !trenner) text += vortext;
    text += teil;
  }
  return text;
}

std::string datum(const Stil& st, const std::string& wert) {
  if (wert.size() != 8 || wert.find_first_not_of("0123456789") != std::string::npos) return wert;
  // The positions in the input pattern are used directly to cut the digits, so it must hold TT, MM
  // and JJJJ at their places within the eight characters.
  const std::size_t t = st.eingabe.find("TT");
  const std::size_t m = st.eingabe.find("MM");
  const std::size_t j = st.eingabe.find("JJJJ");
  std::string ziel = st.ausgabe;
  // A placeholder missing from the output pattern is skipped, so a style may show only month and
  // year. Inserted parts are digits and cannot be mistaken for a later placeholder.
  auto setze = [&ziel](const char* platz, const std::string& teil) {
    const std::size_t p = ziel.find(platz);
    if (p != std::string::npos) ziel.replace(p, std::strlen(platz), teil);
  };
  setze("JJJJ", wert.substr(j, 4));
  setze("MM", wert.substr(m, 2));
  setze("TT", wert.substr(t, 2));
  return ziel;
}

Werte werteAus(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, const std::string& heute) {
  Werte w;
  for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
    const std::string& name = fall.getFeldSchluessel(i).getName();
    const std::string& wert = fall.getFeldWertAn(i);
    const bool kennzahl =
        !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    if (kennzahl) {
      // The key is the number as kennzahlNummer returns it, and lookups use the step's kennzahl as
      // it stands, so both must have the same form. emplace keeps the first value when a key comes
      // twice.
      w.kennzahlen.emplace(kennzahlNummer(name), wert);
    } else {
      w.quellen.emplace(name, wert);
    }
  }
  const Veranlagungszeitraum& z = fall.getVeranlagungszeitraum();
  const std::string& periode = z.getWert();
  // Assigned after the loop and with the index operator, so the case's own year, period and tax
  // office replace fields of the same name.
  w.quellen["SATZ_4_AZ_JAHR"] = std::to_string(z.getJahr());
  // Characters five and six of the period: "202103" gives "03".
  if (periode.size() >= 6) w.quellen["SATZ_4_AZ_ZEITRAUM"] = periode.substr(4, 2);
  w.quellen["FINANZAMT_NUMMER"] = std::to_string(fall.getFinanzamtsnummer());
  std::string datum = heute;
  // A date passed in fixes the print date; otherwise it is today in local time as day, month and
  // year in eight digits. If the local time cannot be had, the text stays empty.
  if (datum.empty()) {
    const std::time_t jetzt = std::time(nullptr);
    std::tm teile{};
    char text[16] = "";
    if (localtime_r(&jetzt, &teile) != nullptr) std::strftime(text, sizeof(text), "%d%m%Y", &teile);
    datum = text;
  }
  w.druckDatum = datum;
  return w;
}

}  // namespace druck
}  // namespace tavo
