#include "tavo/nachrechnung.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "rechen_tabelle_data.h"

namespace tavo {
namespace nachrechnung {

const char* const kSchluesselKz83Abweichung = "Rechnung_Kz83_Abweichung";
const char* const kSchluesselSteuerZuHoch = "Rechnung_Steuer_zu_hoch";
const char* const kSchluesselSteuerVorzeichen = "Rechnung_Steuer_Vorzeichen";
const char* const kSchluesselSteuerFehlt = "Rechnung_Steuer_fehlt";
const char* const kSchluesselWertAusgelassen = "Rechnung_Wert_ausgelassen";

namespace {

// The fixed parts of the messages, ISO 8859-15.
// clang-format off
constexpr char kUngueltig[] = " ist ung\xFC" "ltig und bleibt au\xDF" "erhalb der ";
constexpr char kNichtImZeitraum[] = " gibt es in diesem Zeitraum nicht; der Wert bleibt "
                                    "au\xDF" "erhalb der Nachrechnung von Kz 83.";
constexpr char kHoeherAls[] = ") ist h\xF6" "her als ihre Bemessungsgrundlage ";
// clang-format on

// Digits of a base (whole euros) and of the euro part of an amount in cents:
// the fields hold at most thirteen characters without the sign.
constexpr std::size_t kEuroStellen = 13;
constexpr std::size_t kCentEuroStellen = 11;

// The last month of the years the plug-in checks; the table's later years
// come from the host's own forms.
constexpr int kLetzterMonatDesPlugins = 201312;

// `zaehler` / `nenner` rounded half away from zero; REQUIRES: nenner > 0.
std::int64_t rundeHalbWeg(std::int64_t zaehler, std::int64_t nenner) {
  const std::int64_t betrag = (std::llabs(zaehler) + nenner / 2) / nenner;
  return zaehler < 0 ? -betrag : betrag;
}

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// Reads "[-]digits" without leading zeros (a lone 0 aside) and with at most
// `stellen` digits, as the plug-in admits them; advances `pos` past them.
bool liesGanzzahl(const std::string& s, std::size_t& pos, std::size_t stellen, std::int64_t& wert) {
  const std::size_t anfang = pos;
  while (pos < s.size() && istZiffer(s[pos])) ++pos;
  const std::size_t laenge = pos - anfang;
  if (laenge == 0 || laenge > stellen || (laenge > 1 && s[anfang] == '0')) return false;
  wert = 0;
  for (std::size_t i = anfang; i < pos; ++i) wert = wert * 10 + (s[i] - '0');
  return true;
}

}  // namespace

std::optional<std::int64_t> liesEuro(const std::string& s) {
  std::size_t pos = 0;
  const bool negativ = !s.empty() && s[0] == '-';
  if (negativ) ++pos;
  std::int64_t wert = 0;
  if (!liesGanzzahl(s, pos, kEuroStellen, wert) || pos != s.size()) return std::nullopt;
  return negativ ? -wert : wert;
}

std::optional<std::int64_t> liesCent(const std::string& s, bool minusErlaubt) {
  std::size_t pos = 0;
  const bool negativ = !s.empty() && s[0] == '-';
  if (negativ) {
    if (!minusErlaubt) return std::nullopt;
    ++pos;
  }
  std::int64_t euro = 0;
  if (!liesGanzzahl(s, pos, kCentEuroStellen, euro)) return std::nullopt;
  if (s.size() != pos + 3 || s[pos] != '.' || !istZiffer(s[pos + 1]) || !istZiffer(s[pos + 2])) {
    return std::nullopt;
  }
  const std::int64_t cent = euro * 100 + (s[pos + 1] - '0') * 10 + (s[pos + 2] - '0');
  return negativ ? -cent : cent;
}

namespace {

// The last month a period code covers (quarters 41 to 44 end in 3, 6, 9,
// 12); 0 for the SVZ registration and codes that name no month.
int letzterMonat(int code) {
  if (code >= 1 && code <= 12) return code;
  if (code >= 41 && code <= 44) return (code - 40) * 3;
  return 0;
}

// A two-digit Kennzahl as a number, else -1 (every line of the table has
// two-digit Kennzahlen, and Kz 83).
int kennzahlIndex(const char* k) {
  if (!istZiffer(k[0]) || !istZiffer(k[1]) || k[2] != '\0') return -1;
  return (k[0] - '0') * 10 + (k[1] - '0');
}

bool giltIn(const RechenZeile& z, int jahrMonat) {
  return z.von <= jahrMonat && jahrMonat <= z.bis;
}

std::string kz(const char* kennzahl) { return std::string("Kz ") + kennzahl; }

std::string euroText(std::int64_t cent) { return formatiereCent(cent) + " EUR"; }

// Reads the fields of one case and collects the findings.
class Rechner {
 public:
  Rechner(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
          const std::vector<PruefErgebnis::Fehler>* pluginBefunde, Nachrechnung& ergebnis)
      : fall_(fall), pluginBefunde_(pluginBefunde), ergebnis_(ergebnis) {
    // The Kennzahlen of the case, found in one pass over its fields rather
    // than one look-up per line of the form: most returns fill few lines.
    for (std::size_t i = 0; i < fall.getFeldAnzahl(); ++i) {
      const FeldSchluessel& k = fall.getFeldSchluessel(i);
      // The whole name must be the two digits: a name with a NUL after them
      // is another field.
      const int n = k.name.size() == 2 ? kennzahlIndex(k.name.c_str()) : -1;
      if (n >= 0 && (k.index == 0 || k.index == -1) && k.nr1 == 1 && k.nr2 == 1 &&
          werte_[n] == nullptr) {
        werte_[n] = &fall.getFeldWertAn(i);
      }
    }
  }

  // The value of Kennzahl `k` in the case, or null.
  const std::string* feldwert(const char* k) const {
    const int n = kennzahlIndex(k);
    return n < 0 ? nullptr : werte_[n];
  }

  // The value of field `kennzahl`: absent (nullopt, `vorhanden` false),
  // refused or unreadable (nullopt, `vorhanden` true, said in a finding), or
  // read by `lies`.
  template <typename Leser>
  std::optional<std::int64_t> wert(const char* kennzahl, bool& vorhanden, Leser lies) {
    const std::string* text = feldwert(kennzahl);
    vorhanden = text != nullptr;
    if (text == nullptr) return std::nullopt;
    std::optional<std::int64_t> gelesen = lies(*text);
    if (gelesen && !vomPluginZurueckgewiesen(kennzahl)) return gelesen;
    melde(kSchluesselWertAusgelassen, kennzahl,
          "Der Wert zu " + kz(kennzahl) + kUngueltig +
              (std::string(kennzahl) == "83"
                   ? "Nachrechnung; berechnet: " + euroText(ergebnis_.berechnetCent) + "."
                   : std::string("Nachrechnung von Kz 83.")));
    return std::nullopt;
  }

  bool vomPluginZurueckgewiesen(const std::string& kennzahl) const {
    if (pluginBefunde_ == nullptr) return false;
    for (const auto& f : *pluginBefunde_) {
      // The pair and mandatory rules name a field without refusing its value.
      if (f.feld == kennzahl && f.schluessel != "Kennzahl_Paar_unvollstaendig" &&
          f.schluessel != "Kennzahl_Pflicht_fehlt") {
        return true;
      }
    }
    return false;
  }

  bool paarVomPluginGemeldet(const std::string& basis) const {
    if (pluginBefunde_ == nullptr) return false;
    for (const auto& f : *pluginBefunde_) {
      if (f.feld == basis && f.schluessel == "Kennzahl_Paar_unvollstaendig") return true;
    }
    return false;
  }

  void melde(const char* schluessel, const char* feld, std::string meldung) {
    ergebnis_.befunde.push_back(Befund{schluessel, feld, std::move(meldung)});
  }

  // The line's entry is made in place: nothing else is added to the list
  // while it is filled.
  void rechneZeile(const RechenZeile& z) {
    Posten& p = ergebnis_.posten.emplace_back();
    p.zeile = &z;
    bool basisDa = false;
    bool steuerDa = false;
    if (z.art != Art::kBetrag) p.basisEuro = wert(z.basis, basisDa, liesEuro);
    if (z.art != Art::kBerechnet) {
      const bool minus = z.minusErlaubt;
      p.steuerCent =
          wert(z.steuer, steuerDa, [minus](const std::string& s) { return liesCent(s, minus); });
    }

    if (z.art == Art::kBerechnet) {
      if (p.basisEuro) {
        p.steuerCent = rundeHalbWeg(*p.basisEuro * 100 * z.satz, 100);
        if (*p.basisEuro != 0) ergebnis_.toleranzCent += rundeHalbWeg(99 * z.satz, 100);
      }
      p.status = p.basisEuro ? Status::kGenutzt : basisDa ? Status::kAusgelassen : Status::kLeer;
    } else {
      // Only the tax or amount enters the sum; a refused base costs only the
      // checks against it.
      p.status = p.steuerCent ? Status::kGenutzt
                 : steuerDa   ? Status::kAusgelassen
                 : basisDa    ? Status::kGenutzt
                              : Status::kLeer;
    }
    if (p.status == Status::kAusgelassen) ergebnis_.vollstaendig = false;
    if (p.steuerCent) p.beitragCent = z.vorzeichen * *p.steuerCent;
    ergebnis_.berechnetCent += p.beitragCent;

    if (z.art == Art::kEingetragen && p.basisEuro)
      pruefeSteuer(z, *p.basisEuro, p.steuerCent, steuerDa);
  }

  // An entered tax against its base.
  void pruefeSteuer(const RechenZeile& z, std::int64_t basisEuro,
                    std::optional<std::int64_t> steuer, bool steuerDa) {
    if (!steuer) {
      // A refused tax has its own finding; an absent one the plug-in's pair
      // rule reports when it was consulted.
      if (!steuerDa && basisEuro != 0 && !paarVomPluginGemeldet(z.basis)) meldeFehlt(z);
      return;
    }
    if (*steuer == 0) {
      if (basisEuro != 0) meldeFehlt(z);
      return;
    }
    if ((basisEuro > 0 && *steuer < 0) || (basisEuro < 0 && *steuer > 0)) {
      melde(kSchluesselSteuerVorzeichen, z.steuer,
            "Die Steuer " + kz(z.steuer) +
                " hat ein anderes Vorzeichen als ihre Bemessungsgrundlage " + kz(z.basis) + ".");
    }
    // A base in whole euros stands for up to 0.99 euro more.
    if (std::llabs(*steuer) > std::llabs(basisEuro) * 100 + 99) {
      melde(kSchluesselSteuerZuHoch, z.steuer,
            "Die Steuer " + kz(z.steuer) + " (" + euroText(*steuer) + kHoeherAls + kz(z.basis) +
                " (" + euroText(basisEuro * 100) + ").");
    }
  }

  void meldeFehlt(const RechenZeile& z) {
    melde(kSchluesselSteuerFehlt, z.basis,
          "Zur Bemessungsgrundlage " + kz(z.basis) + " fehlt die Steuer " + kz(z.steuer) + ".");
  }

  // Kennzahlen of the computation that the case's period does not have.
  void pruefeFremdeKennzahlen(const std::vector<const char*>& fremde) {
    for (const char* k : fremde) {
      if (feldwert(k) != nullptr) {
        melde(kSchluesselWertAusgelassen, k, kz(k) + kNichtImZeitraum);
        ergebnis_.vollstaendig = false;
      }
    }
  }

  void vergleicheKz83() {
    bool da = false;
    ergebnis_.eingetragenCent =
        wert("83", da, [](const std::string& s) { return liesCent(s, true); });
    if (!ergebnis_.eingetragenCent || !ergebnis_.vollstaendig) return;
    const std::int64_t differenz = *ergebnis_.eingetragenCent - ergebnis_.berechnetCent;
    ergebnis_.differenzCent = differenz;
    if (std::llabs(differenz) > ergebnis_.toleranzCent) {
      melde(kSchluesselKz83Abweichung, "83",
            "Kz 83 (" + euroText(*ergebnis_.eingetragenCent) + ") weicht um " +
                euroText(differenz) + " von der Nachrechnung ab: berechnet " +
                euroText(ergebnis_.berechnetCent) + ".");
    }
  }

 private:
  const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall_;
  const std::vector<PruefErgebnis::Fehler>* pluginBefunde_;
  Nachrechnung& ergebnis_;
  std::array<const std::string*, 100> werte_{};  // by two-digit Kennzahl
};

// The lines of one month and the Kennzahlen of the computation it does not
// have, worked out once for every month of the table.
struct Monat {
  std::vector<const RechenZeile*> zeilen;
  // In table order, each once. A Kennzahl with several rows (one per range)
  // is foreign only when none of the month's lines has it. The lines up to
  // 2013 are only those the plug-in's forms compute, the later ones every
  // Kennzahl of the host's forms: each part speaks for its own years only.
  std::vector<const char*> fremde;
};

const Monat* monatVon(int jahrMonat);

}  // namespace

const std::vector<const RechenZeile*>& getAlleRechenZeilen() {
  static const std::vector<const RechenZeile*> alle = [] {
    std::vector<const RechenZeile*> v;
    for (std::size_t i = 0; i < kRechenZeilenAnzahl; ++i) v.push_back(&kRechenZeilen[i]);
    return v;
  }();
  return alle;
}

std::vector<const RechenZeile*> getRechenZeilen(int jahrMonat) {
  const Monat* m = monatVon(jahrMonat);
  return m != nullptr ? m->zeilen : std::vector<const RechenZeile*>();
}

namespace {

const Monat* monatVon(int jahrMonat) {
  static const std::map<int, Monat> monate = [] {
    std::map<int, Monat> alle;
    for (const RechenZeile* z : getAlleRechenZeilen()) {
      for (int jm = z->von; jm <= z->bis; jm = jm % 100 == 12 ? jm + 89 : jm + 1) alle[jm];
    }
    for (auto& [jm, m] : alle) {
      std::vector<std::string> gesehen;
      for (const RechenZeile* z : getAlleRechenZeilen()) {
        if (!giltIn(*z, jm)) continue;
        m.zeilen.push_back(z);
        gesehen.insert(gesehen.end(), {z->basis, z->steuer});
      }
      const bool frueh = jm <= kLetzterMonatDesPlugins;
      for (const RechenZeile* z : getAlleRechenZeilen()) {
        if (giltIn(*z, jm) || (z->von <= kLetzterMonatDesPlugins) != frueh) continue;
        for (const char* k : {z->basis, z->steuer}) {
          if (*k == '\0' || std::find(gesehen.begin(), gesehen.end(), k) != gesehen.end()) continue;
          gesehen.push_back(k);
          m.fremde.push_back(k);
        }
      }
    }
    return alle;
  }();
  const auto it = monate.find(jahrMonat);
  return it == monate.end() ? nullptr : &it->second;
}

}  // namespace

Nachrechnung rechne(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                    const std::vector<PruefErgebnis::Fehler>* pluginBefunde) {
  Nachrechnung ergebnis;
  const Veranlagungszeitraum& zeitraum = fall.getVeranlagungszeitraum();
  const std::string& text = zeitraum.getWert();
  const int code = text.size() == 6 && istZiffer(text[4]) && istZiffer(text[5])
                       ? (text[4] - '0') * 10 + (text[5] - '0')
                       : -1;
  const int monat = letzterMonat(code);
  const int jahrMonat = zeitraum.getJahr() * 100 + monat;
  const Monat* m = monat == 0 ? nullptr : monatVon(jahrMonat);
  if (fall.getUnterfallart() != Unterfallart(58) || m == nullptr) return ergebnis;

  ergebnis.anwendbar = true;
  Rechner rechner(fall, pluginBefunde, ergebnis);
  ergebnis.posten.reserve(m->zeilen.size());
  for (const RechenZeile* z : m->zeilen) rechner.rechneZeile(*z);
  rechner.pruefeFremdeKennzahlen(m->fremde);
  rechner.vergleicheKz83();
  return ergebnis;
}

std::string formatiereCent(std::int64_t cent) {
  const std::uint64_t betrag =
      cent < 0 ? 0 - static_cast<std::uint64_t>(cent) : static_cast<std::uint64_t>(cent);
  std::string euro = std::to_string(betrag / 100);
  for (std::size_t i = euro.size(); i > 3; i -= 3) euro.insert(i - 3, ".");
  const unsigned rest = static_cast<unsigned>(betrag % 100);
  return (cent < 0 ? "-" : "") + euro + "," + static_cast<char>('0' + rest / 10) +
         static_cast<char>('0' + rest % 10);
}

}  // namespace nachrechnung
}  // namespace tavo
