/*
 * Lays out a filled-in tax return as a printable A4 overview by building, in memory, the same kind
 * of Element tree that a form template has. Small helpers make single elements, a second group
 * turns raw field values into display strings, and reihen picks the filled lines of the year's
 * form. baueUebersicht then places heading, table and the Kz 83 comparison with a running y
 * position, opening a new page when the next piece would not fit. Pages come first and the styles
 * they name are added last. bereiteUebersichtVor passes the finished tree through bereiteVor,
 * which checks it like any other template.
 */
#include "tavo/druck/uebersicht.h"

#include <string>
#include <utility>
#include <vector>

#include "tavo/regeln/jahres_tabelle.h"

namespace tavo {
namespace druck {

namespace {

using tavo::regeln::JahresZeile;
using tavo::regeln::Rechnung;
using tavo::regeln::WertArt;

// The layout in millimetres on A4.
constexpr double kLinks = 15;
// With kLinks this puts the right edge at 195, and the column offsets below add up to exactly this
// width (151 + 29 = 180).
constexpr double kBreite = 180;
constexpr double kTabelleOben = 66;  // the first row of the first page
constexpr double kFolgeOben = 28;    // of the following pages
constexpr double kUnten = 272;       // no row below
constexpr double kZeilenHoehe = 8.5;

// Attributes and text are taken by value and moved on, so callers can pass temporaries without a
// second copy.
Element element(const char* name, std::vector<std::pair<std::string, std::string>> attribute,
                std::string text = std::string()) {
  Element e;
  e.name = name;
  e.attribute = std::move(attribute);
  e.text = std::move(text);
  return e;
}

// std::to_string writes six decimals, so 8.5 arrives as 8.500000 and leaves as 8.5. The decimal
// point stops the stripping of zeros: 210.000000 becomes 210. and then 210, not 21.
std::string mm(double wert) {
  std::string s = std::to_string(wert);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Gives no hoehe, so the preparation derives the height from the font size and line spacing of the
// style.
Element text(double x, double y, double breite, const char* stil, std::string inhalt) {
  return element("text",
                 {{"x", mm(x)}, {"y", mm(y)}, {"breite", mm(breite)}, {"formatvorlage", stil}},
                 std::move(inhalt));
}

// Unlike text, this states its height, which sets the room the paragraph has on the page.
Element absatz(double x, double y, double breite, double hoehe, const char* stil,
               std::string inhalt) {
  return element("absatz",
                 {{"x", mm(x)},
                  {"y", mm(y)},
                  {"breite", mm(breite)},
                  {"hoehe", mm(hoehe)},
                  {"formatvorlage", stil}},
                 std::move(inhalt));
}

// A horizontal rule over the whole table width, from 15 to 195 mm; both ends share the same y.
Element linie(double y, const char* stil) {
  return element("linie", {{"x1", mm(kLinks)},
                           {"y1", mm(y)},
                           {"x2", mm(kLinks + kBreite)},
                           {"y2", mm(y)},
                           {"formatvorlage", stil}});
}

// The name goes in front of the given attributes. It is the key that the formatvorlage attribute
// of the other elements refers to.
Element stil(const char* name, std::vector<std::pair<std::string, std::string>> attribute) {
  attribute.insert(attribute.begin(), {"name", name});
  return element("formatvorlage", std::move(attribute));
}

// Formats through the cent formatter so that both columns group thousands alike, then cuts the
// last three characters, the comma and two decimals: 10000 becomes 10.000,00 and then 10.000.
std::string euro(std::int64_t euro) {
  std::string s = tavo::nachrechnung::formatiereCent(euro * 100);
  return s.substr(0, s.size() - 3);
}

std::string cent(std::int64_t c) { return tavo::nachrechnung::formatiereCent(c); }

// Indexed by month number minus one. The umlaut is a single Latin-9 byte, the encoding in which
// the preparation expects all texts.
const char* const kMonate[] = {"Januar", "Februar", "M\xE4rz",   "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// The two digits after the year choose the wording: 202503 gives März 2025 (202503), 202542 gives
// 2. Quartal 2025 (202542), and 00 gives the calendar year. A value that isn't six characters long
// or has another code is shown as it stands.
std::string zeitraumText(const Veranlagungszeitraum& z) {
  const std::string& w = z.getWert();
  const int code = w.size() == 6 ? std::atoi(w.substr(4).c_str()) : -1;
  const std::string jahr = std::to_string(z.getJahr());
  if (code >= 1 && code <= 12) return std::string(kMonate[code - 1]) + " " + jahr + " (" + w + ")";
  if (code >= 41 && code <= 44)
    return std::to_string(code - 40) + ". Quartal " + jahr + " (" + w + ")";
  if (code == 0) return "Kalenderjahr " + jahr + " (" + w + ")";
  return w;
}

// One row of the table.
struct Reihe {
  // All cells are finished display strings; one left empty prints as a blank cell.
  std::string zeile, kz, text, basis, steuer;
};

// The filled lines of the form in its order: a base with its tax on one
// row, a computed tax as the computation gave it, values as entered.
std::vector<Reihe> reihen(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, int ufa,
                          int jahrMonat) {
  std::vector<Reihe> aus;
  // Reads one field by its Kz, always with index 0 and the numbers 1 and 1. Whether the field
  // exists comes back in da, which must be looked at before the text is used.
  auto wert = [&fall](const char* kz, bool& da) -> const std::string& {
    return fall.getFeldWert(da, 0, kz, 1, 1);
  };
  // The rows keep the order in which the year's table lists its lines, since nothing sorts them
  // afterwards.
  for (const JahresZeile* z : tavo::regeln::getJahresZeilen(ufa, jahrMonat)) {
    if (z->rechnung == Rechnung::kErgebnis || z->rechnung == Rechnung::kEingetragenPlus) continue;
    bool basisDa = false;
    bool steuerDa = false;
    const std::string& w = wert(z->kz, basisDa);
    // paar is an empty string when the line has no second Kz. Then steuer merely aliases w and
    // steuerDa stays false, so the test below depends on the base alone.
    const std::string& steuer = *z->paar != '\0' ? wert(z->paar, steuerDa) : w;
    // One filled half of a pair is enough for a row; the other half then stays blank.
    if (!basisDa && !steuerDa) continue;
    Reihe r;
    // Line number 0 leaves the cell blank, and a number that was inferred stands in brackets, as
    // in (13).
    r.zeile = z->zeile == 0        ? ""
              : z->zeileAbgeleitet ? "(" + std::to_string(z->zeile) + ")"
                                   : std::to_string(z->zeile);
    r.kz = *z->paar != '\0' ? std::string(z->kz) + "/" + z->paar : z->kz;
    r.text = z->text;
    // Empty when w can't be read as whole euros. The branches below then print the raw text, so an
    // odd entry stays visible and isn't dropped.
    const std::optional<std::int64_t> b = tavo::nachrechnung::liesEuro(w);
    switch (z->rechnung) {
      case Rechnung::kBerechnet:
        r.basis = b ? euro(*b) : w;
        // Euros times a percentage are already cents: 10000 euros at 19 give 190000 cents, printed
        // as 1.900,00. An unreadable base leaves the tax blank.
        if (b) r.steuer = cent(*b * z->satz);
        break;
      case Rechnung::kPlus:
      case Rechnung::kAbzug: {
        const std::optional<std::int64_t> c = tavo::nachrechnung::liesCent(w, true);
        // The sign tells the reader how the line enters the sum: 1234.56 on a deduction line is
        // printed as - 1.234,56.
        r.steuer = (z->rechnung == Rechnung::kAbzug ? "- " : "+ ") + (c ? cent(*c) : w);
        break;
      }
      default:
        // Both halves of a pair were typed in, so the tax is shown as entered and is not worked
        // out from the base.
        if (*z->paar != '\0') {
          if (basisDa) r.basis = b ? euro(*b) : w;
          if (steuerDa) {
            const std::optional<std::int64_t> c = tavo::nachrechnung::liesCent(steuer, true);
            r.steuer = c ? cent(*c) : steuer;
          }
        } else if (z->art == WertArt::kBetragEuro) {
          r.basis = b ? euro(*b) : w;
        } else if (z->art == WertArt::kBetragCent) {
          const std::optional<std::int64_t> c = tavo::nachrechnung::liesCent(w, true);
          r.steuer = c ? cent(*c) : w;
        } else {
          // A value that is no amount is printed unchanged in the base column.
          r.basis = w;
        }
    }
    aus.push_back(std::move(r));
  }
  return aus;
}

}  // namespace

Element baueUebersicht(const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall,
                       const tavo::regeln::Pruefung& pruefung) {
  const int ufa = fall.getUnterfallart().getCode();
  const Veranlagungszeitraum& zeitraum = fall.getVeranlagungszeitraum();
  const std::string& periode = zeitraum.getWert();
  const int code = periode.size() == 6 ? std::atoi(periode.substr(4).c_str()) : 0;
  // The year's table is looked up by month, so a quarter counts as its last month: code 42 gives
  // (42 - 40) * 3 = 6. Any other code, and a period that isn't six characters long, counts as
  // December.
  const int monat = code >= 41 && code <= 44  ? (code - 40) * 3
                    : code >= 1 && code <= 12 ? code
                                              : 12;
  const int jahrMonat = zeitraum.getJahr() * 100 + monat;
  const std::string jahr = std::to_string(zeitraum.getJahr());
  // Every Unterfallart other than 58 is titled as a Sondervorauszahlung.
  const std::string art =
      ufa == 58 ? "Umsatzsteuer-Voranmeldung " + jahr : "Sondervorauszahlung " + jahr;

  Element wurzel = element("tavoprint", {{"template", "anmst"}});
  wurzel.kinder.push_back(
      element("registrierklasse", {{"klassenname", "Seite"}, {"elementname", "seite"}}));
  Element konf = element("konfigurationen", {});
  // The literals are split after \xDC because a hex escape swallows all hex digits that follow,
  // and the b and e of the next word are such digits.
  for (const auto& k : std::vector<std::pair<const char*, std::string>>{
           {"felder.ueberlauf", "kuerzen"},
           {"dokument.titel", art + " - \xDC"
                                    "bersicht"},
           {"dokument.thema",
            "\xDC"
            "bersicht der eingetragenen Werte, kein amtlicher Vordruck"}}) {
    konf.kinder.push_back(element("konfiguration", {{"schluessel", k.first}, {"wert", k.second}}));
  }
  wurzel.kinder.push_back(std::move(konf));

  std::vector<Element> seiten;
  // The returned reference points into the vector seiten and may dangle after the next call, so
  // each caller stores the new page in seite and drops the old one. Numbers count up from 1, as
  // leseSeite demands.
  auto neueSeite = [&seiten]() -> Element& {
    seiten.push_back(element(
        "seite", {{"nr", std::to_string(seiten.size() + 1)}, {"breite", "210"}, {"hoehe", "297"}}));
    return seiten.back();
  };
  // Offsets and widths have to match the cells written in the row loop below, or the headings
  // drift away from their columns.
  auto kopfzeile = [](Element& s, double y) {
    s.kinder.push_back(text(kLinks, y, 12, "kopf", "Zeile"));
    s.kinder.push_back(text(kLinks + 13, y, 16, "kopf", "Kz"));
    s.kinder.push_back(text(kLinks + 30, y, 90, "kopf", "Bezeichnung"));
    s.kinder.push_back(text(kLinks + 122, y, 28, "kopfrechts", "Bemessungsgrundl."));
    s.kinder.push_back(text(kLinks + 151, y, 29, "kopfrechts", "Steuer / Betrag"));
    s.kinder.push_back(linie(y + 4.5, "strich"));
  };

  Element* seite = &neueSeite();
  seite->kinder.push_back(text(kLinks, 16, kBreite, "titel", art));
  seite->kinder.push_back(text(kLinks, 23, kBreite, "normal",
                               "\xDC"
                               "bersicht der eingetragenen Werte - kein amtlicher Vordruck"));
  bool stnrDa = false;
  std::string steuernummer = fall.getFeldWert(stnrDa, 0, "SATZ_4_STEUERNUMMER", 1, 1);
  // The number under SATZ_4_STEUERNUMMER takes precedence; the plain field is asked only when that
  // one is absent. stnrDa then holds the answer of the last query.
  if (!stnrDa) steuernummer = fall.getFeldWert(stnrDa, 0, "STEUERNUMMER", 1, 1);
  const struct {
    const char* name;
    std::string wert;
  } kKopf[] = {{"Steuernummer", stnrDa ? steuernummer : std::string("nicht angegeben")},
               {"Finanzamt", std::to_string(fall.getFinanzamtsnummer())},
               {"Zeitraum", zeitraumText(zeitraum)},
               {"Jahr", jahr}};
  // Four entries of 5.5 mm move y from 33 to 55, while the column heading starts at 60. A fifth
  // entry would reach 60.5 and run into it.
  double y = 33;
  for (const auto& k : kKopf) {
    seite->kinder.push_back(text(kLinks, y, 35, "fett", k.name));
    seite->kinder.push_back(text(kLinks + 36, y, 140, "normal", k.wert));
    y += 5.5;
  }
  if (pruefung.abgeleitet) {
    seite->kinder.push_back(absatz(kLinks, y, kBreite, 8, "hinweis",
                                   "Hinweis: Ein Teil der Zeilen dieses Vordrucks ist aus einem "
                                   "Nachbarjahr abgeleitet und nicht durch eine Quelle belegt; die "
                                   "Pr\xFC"
                                   "fung ist insoweit vorl\xE4"
                                   "ufig."));
  }
  kopfzeile(*seite, kTabelleOben - 6);
  y = kTabelleOben;
  const std::vector<Reihe> alle = reihen(fall, ufa, jahrMonat);
  for (const Reihe& r : alle) {
    // Tests the bottom edge of the coming row, not its top. The first page thus holds 24 rows (66
    // + 24 * 8.5 = 270) and a following one 28 (28 + 28 * 8.5 = 266).
    if (y + kZeilenHoehe > kUnten) {
      seite = &neueSeite();
      seite->kinder.push_back(text(kLinks, 16, kBreite, "normal", art + " - Fortsetzung"));
      kopfzeile(*seite, kFolgeOben - 6);
      y = kFolgeOben;
    }
    seite->kinder.push_back(text(kLinks, y, 12, "normal", r.zeile));
    seite->kinder.push_back(text(kLinks + 13, y, 16, "normal", r.kz));
    seite->kinder.push_back(absatz(kLinks + 30, y, 90, kZeilenHoehe - 1, "klein", r.text));
    seite->kinder.push_back(text(kLinks + 122, y, 28, "zahl", r.basis));
    seite->kinder.push_back(text(kLinks + 151, y, 29, "zahl", r.steuer));
    seite->kinder.push_back(linie(y + kZeilenHoehe - 2, "duenn"));
    y += kZeilenHoehe;
  }
  if (alle.empty())
    seite->kinder.push_back(text(kLinks, y, kBreite, "normal", "Keine Werte eingetragen."));
  if (ufa == 58) {
    // Kept together with its heading, the Kz 83 block moves to a new page as a whole once y is
    // beyond 254. No table follows there, so that page gets no column headings.
    if (y + 18 > kUnten) {
      seite = &neueSeite();
      y = kFolgeOben;
    }
    const tavo::nachrechnung::Nachrechnung& n = pruefung.nachrechnung;
    bool da = false;
    const std::string& eingetragen = fall.getFeldWert(da, 0, "83", 1, 1);
    y += 3;
    seite->kinder.push_back(linie(y - 1.5, "strich"));
    seite->kinder.push_back(text(kLinks, y + 1, 120, "fett",
                                 "Kz 83 Verbleibende Umsatzsteuer-Vorauszahlung / \xDC"
                                 "berschuss"));
    seite->kinder.push_back(text(kLinks + 100, y + 7, 50, "normal", "eingetragen"));
    // Three outcomes: a missing field reads fehlt, a readable one is formatted as an amount, and
    // an unreadable one appears as it was typed.
    seite->kinder.push_back(text(kLinks + 151, y + 7, 29, "zahlfett",
                                 !da                 ? std::string("fehlt")
                                 : n.eingetragenCent ? cent(*n.eingetragenCent) + " EUR"
                                                     : eingetragen));
    seite->kinder.push_back(text(kLinks + 100, y + 12.5, 50, "normal", "nachgerechnet"));
    // A dash stands where the recomputation doesn't apply; berechnetCent is not used in that case.
    seite->kinder.push_back(text(kLinks + 151, y + 12.5, 29, "zahlfett",
                                 n.anwendbar ? cent(n.berechnetCent) + " EUR" : std::string("-")));
    if (n.anwendbar && !n.vollstaendig) {
      seite->kinder.push_back(text(kLinks, y + 18, kBreite, "klein",
                                   "Nachgerechnet ohne die zur\xFC"
                                   "ckgewiesenen Werte."));
    }
  }
  Element fix = element("fixierungen", {{"typ", "PDF"}});
  // The pages move into the tree only now, when nothing writes through seite any more.
  fix.kinder = std::move(seiten);
  wurzel.kinder.push_back(std::move(fix));

  Element stile = element("formatvorlagen", {{"typ", "PDF"}});
  // Each style name used above needs an entry here, otherwise the preparation stops with an
  // unknown style. The number styles are right-aligned in Courier, whose digits share one width,
  // so the places of the amounts stand below each other.
  stile.kinder = {
      stil("titel",
           {{"art", "text"}, {"schrift", "Helvetica"}, {"schnitt", "fett"}, {"groesse", "15"}}),
      stil("normal", {{"art", "text"}, {"schrift", "Helvetica"}, {"groesse", "9"}}),
      stil("fett",
           {{"art", "text"}, {"schrift", "Helvetica"}, {"schnitt", "fett"}, {"groesse", "9"}}),
      stil("hinweis", {{"art", "text"},
                       {"schrift", "Helvetica"},
                       {"schnitt", "kursiv"},
                       {"groesse", "8.5"},
                       {"farbe", "#8A4B00"}}),
      stil("kopf",
           {{"art", "text"}, {"schrift", "Helvetica"}, {"schnitt", "fett"}, {"groesse", "8"}}),
      stil("kopfrechts", {{"art", "text"},
                          {"schrift", "Helvetica"},
                          {"schnitt", "fett"},
                          {"groesse", "8"},
                          {"ausrichtung", "rechts"}}),
      stil("klein", {{"art", "text"}, {"schrift", "Helvetica"}, {"groesse", "7.5"}}),
      stil(
          "zahl",
          {{"art", "text"}, {"schrift", "Courier"}, {"groesse", "8.5"}, {"ausrichtung", "rechts"}}),
      stil("zahlfett", {{"art", "text"},
                        {"schrift", "Courier"},
                        {"schnitt", "fett"},
                        {"groesse", "9"},
                        {"ausrichtung", "rechts"}}),
      stil("strich", {{"art", "linie"}, {"strichstaerke", "0.4"}}),
      stil("duenn", {{"art", "linie"}, {"strichstaerke", "0.1"}, {"farbe", "#999999"}}),
  };
  wurzel.kinder.push_back(std::move(stile));
  return wurzel;
}

std::shared_ptr<const Formular> bereiteUebersichtVor(
    const tavo::data::anmst::TaVoAnmeldeSteuerFall& fall, const tavo::regeln::Pruefung& pruefung,
    std::string* fehler) {
  // The tree is a temporary that lives until bereiteVor has returned, which covers the whole time
  // the preparation refers to it. On failure the result is null and the message is in fehler.
  return bereiteVor(baueUebersicht(fall, pruefung), "uebersicht", fehler);
}

}  // namespace druck
}  // namespace tavo
