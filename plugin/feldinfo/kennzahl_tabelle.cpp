/*
 * Finds the records of a field for a year and form number and turns them into values with host
 * format objects. The constructor prepares one template per distinct record, with texts and format
 * made once. Record queries pick the year with jahrDaten, let sammle walk its blocks and map each
 * hit to its template by the record's address. Both go through sucheVorlagen and so write the same
 * trace lines; one copies the hits, the other points at templates. Selection lists take a shorter
 * path over the first block. An unsupported year throws rather than giving an empty answer.
 */
#include "feldinfo/kennzahl_tabelle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <locale>
#include <set>
#include <sstream>
#include <string_view>

#include "feldinfo/jahr_index.h"
#include "gemeinsam/text.h"
#include "tavo/feld_format.h"

namespace plausa {

namespace {

using tavo::data::AuswahllistenInformation;
using tavo::tavobasis::FeldFormatDatum;
using tavo::tavobasis::FeldFormatDatumBereich;
using tavo::tavobasis::FeldFormatEnumeration;
using tavo::tavobasis::FeldFormatGeldMitCent;
using tavo::tavobasis::FeldFormatGeldOhneCent;
using tavo::tavobasis::FeldFormatJa;
using tavo::tavobasis::FeldFormatJaNein;
using tavo::tavobasis::FeldFormatString;
using tavo::tavobasis::FeldFormatVordefiniert;
using tavo::tavobasis::FeldFormatZahl;

const char kKlasse[] = "KennzahlTabelle()";
const char kFindAllName[] = "findAllByJahrFeldLfdNrVordruck";
const char kFormatName[] = "createFeldFormatFromStruct";

// Type codes of the format records.
enum FormatTyp {
  // Codes start at 1 because formatTyp uses 0 for a record without a format.
  kDatum = 1,
  kDatumBereich = 2,
  kZahl = 3,
  kGeldMitCent = 4,
  kGeldOhneCent = 5,
  kJa = 6,
  kJaNein = 7,
  kString = 8,
  kVordefiniert = 9,
  kEnumeration = 10,
  kAuswahlliste = 11,  // a string format whose selection texts the host asks for separately
};

// Binding to the array itself keeps its width N in the type, so a plain pointer, whose width is
// unknown, does not compile here.
template <std::size_t N>
std::string text(const char (&feld)[N]) {
  return std::string(feldText(feld));
}

// The name of `record` compared with `name` byte by byte as unsigned
// characters, as string_view compares: below 0, 0 or above 0. Stops at the
// first difference, which is what the search by halving needs of it.
int vergleicheName(const KennzahlDataContainer& record, std::string_view name) {
  const std::size_t breite = sizeof(record.feldName);
  for (std::size_t i = 0;; ++i) {
    // A record's name ends at its zero byte or, without one, at the full width of the field.
    const bool recordEnde = i == breite || record.feldName[i] == '\0';
    const bool nameEnde = i == name.size();
    // When one name is the beginning of the other, the shorter is the smaller: record "Kz" against
    // "Kz2" gives -1. Two names that end together are equal.
    if (recordEnde || nameEnde) return recordEnde ? (nameEnde ? 0 : -1) : 1;
    // Where char is signed, a byte such as 0xFC would be negative and sort before the letters; as
    // unsigned 252 it sorts after them, as string_view has it.
    const unsigned char a = static_cast<unsigned char>(record.feldName[i]);
    const unsigned char b = static_cast<unsigned char>(name[i]);
    if (a != b) return a < b ? -1 : 1;
  }
}

// The records of a block named `feldName`, found by halving the sorted list.
// A name longer than the field width matches no record.
std::pair<const KennzahlDataContainer* const*, const KennzahlDataContainer* const*> suche(
    const KennzahlBlockDataContainer& block, const std::string& feldName) {
  const KennzahlDataContainer* const* anfang = block.kennzahlen;
  const KennzahlDataContainer* const* ende = block.kennzahlen + block.anzahl;
  // A name exactly as long as the field is turned away too. Both ends being `ende` makes this look
  // like an ordinary miss to the callers.
  if (feldName.size() >= sizeof(KennzahlDataContainer::feldName)) return {ende, ende};
  const std::string_view gesucht(feldName);
  const auto unten = std::lower_bound(
      anfang, ende, gesucht,
      [](const KennzahlDataContainer* r, std::string_view n) { return vergleicheName(*r, n) < 0; });
  // The search starts at `unten`, since nothing before it can match. upper_bound passes the wanted
  // name first and the record second, hence the swapped parameters and the test for above 0.
  const auto oben = std::upper_bound(
      unten, ende, gesucht,
      [](std::string_view n, const KennzahlDataContainer* r) { return vergleicheName(*r, n) > 0; });
  return {unten, oben};
}

// Whether a block's running number equals the asked one.
bool gleicheNummer(std::int32_t lfnr, unsigned long lfdNr) {
  // The sign is tested first, because a negative number converted to unsigned long would become a
  // huge one that a caller's number could equal.
  return lfnr >= 0 && static_cast<unsigned long>(lfnr) == lfdNr;
}

int formatTyp(const KennzahlDataContainer& record) {
  return record.format == nullptr ? 0 : record.format->typ;
}

// The walk over the year's blocks behind both record queries: `nimm` gets
// every record of the answer in order; `leere` drops what was taken so far,
// when a block for exactly `lfdNr` replaces what the general block (lfnr 1)
// delivered for a higher number.
template <typename Nimm, typename Leere>
void sammle(const KennzahlJahrDataContainer& jahr, unsigned long lfdNr, const std::string& feldName,
            Nimm nimm, Leere leere) {
  // Set while the answer holds records of the general block that stand in for a higher number; the
  // next record of an exact block then clears them.
  bool ersetzen = false;
  bool halt = false;
  for (std::size_t b = 0; b < jahr.anzahlBlocks && !halt; ++b) {
    const KennzahlBlockDataContainer& block = *jahr.blocks[b];
    // Two kinds of block count: the general one and the one for exactly the asked number. For
    // number 1 they are the same, and nothing is replaced.
    if (block.lfnr != 1 && !gleicheNummer(block.lfnr, lfdNr)) continue;
    const auto treffer = suche(block, feldName);
    for (auto r = treffer.first; r != treffer.second; ++r) {
      const KennzahlDataContainer& record = **r;
      if (gleicheNummer(block.lfnr, lfdNr)) {
        // Clearing waits for an actual hit, so an exact block that lacks the field leaves the
        // general records in place. The flag is reset at once, so that further records of the
        // exact block add up instead of clearing one another.
        if (ersetzen) {
          leere();
          ersetzen = false;
        }
      } else if (lfdNr == 0 || lfdNr > record.maxLfNr) {
        // Number 0, or one above the record's maxLfNr, ends the entire walk, not just this block;
        // records taken before stay. Asked for 3, a general record with maxLfNr 5 is taken and may
        // be replaced by a later block 3, while one with maxLfNr 1 stops the search before block 3
        // is reached.
        halt = true;
        break;
      } else {
        ersetzen = true;
      }
      nimm(record);
    }
  }
}

}  // namespace

KennzahlTabelle::KennzahlTabelle() : KennzahlTabelle(kKennzahlJahre, kKennzahlJahreAnzahl) {}

// The year data are referenced, not copied, and the templates point at their records, so the data
// must outlive the table.
KennzahlTabelle::KennzahlTabelle(const KennzahlJahrDataContainer* jahre, std::size_t anzahl)
    : jahre(jahre), jahreAnzahl(anzahl) {
  logger = tavo::tools::Logger::getInstance("tavodata.tavo.master.data.impl.KennzahlTabelle");
  schreibeKonstruktorEinstieg(kKlasse);
  // The years share records: one template per record.
  std::vector<const KennzahlDataContainer*> records;
  for (std::size_t j = 0; j < jahreAnzahl; ++j) {
    for (std::size_t b = 0; b < jahre[j].anzahlBlocks; ++b) {
      const KennzahlBlockDataContainer& block = *jahre[j].blocks[b];
      records.insert(records.end(), block.kennzahlen, block.kennzahlen + block.anzahl);
    }
  }
  // std::less gives a total order over pointers into unrelated arrays, which the built-in < does
  // not promise. Sorting brings repeats together for unique, and getRecordVorlage later searches
  // by the same order.
  std::sort(records.begin(), records.end(), std::less<const KennzahlDataContainer*>());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  // Sized once, before filling: queries hand out pointers to these elements, and growing the
  // vector would invalidate them.
  vorlagen.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const KennzahlDataContainer& r = *records[i];
    RecordVorlage& v = vorlagen[i];
    v.record = &r;
    v.feldName = text(r.feldName);
    v.sachbereich = text(r.sachbereich);
    v.untersachbereich = text(r.untersachbereich);
    v.kennzahl = text(r.kennzahl);
    v.sonderDruck = text(r.sonderDruck);
    v.maxLaenge = text(r.maxLaenge);
    v.maxMZI = text(r.maxMZI);
    // atoi gives 0 for an empty text or one that does not begin with a number.
    v.maxLaengeZahl = std::atoi(v.maxLaenge.c_str());
    v.maxMZIZahl = std::atoi(v.maxMZI.c_str());
    // Uses the silent builder, so construction writes no format lines; sucheVorlagen writes them
    // for each hit instead. The format stays null for an unknown type code.
    v.format = baueFeldFormat(r);
  }
  schreibeKonstruktorAusstieg(kKlasse);
}

KennzahlTabelle::~KennzahlTabelle() {
  schreibeDestruktorEinstieg(kKlasse);
  schreibeDestruktorAusstieg(kKlasse);
}

const KennzahlJahrDataContainer& KennzahlTabelle::jahrDaten(const Veranlagungszeitraum& vz) const {
  // The index of the year's decimal text (as a stream in the classic locale
  // writes it); every query passes here, so no text is made for a known year.
  const int index = jahrIndex(vz.getJahr());
  // Data with fewer years lack the later ones as if they were not supported.
  if (static_cast<std::size_t>(index) >= jahreAnzahl) {
    meldeNichtUnterstuetztesJahr(util::toString(vz.getJahr()));
  }
  // The index is a position, and the entry's own year is not compared, so the data must begin with
  // 2008 and leave no gap. With two years of data, 2010 has index 2 and is refused above.
  return jahre[index];
}

// The common path of both record queries. The trace lines are written as records are met, so those
// that `leere` later drops have left their lines too.
template <typename Nimm, typename Leere>
void KennzahlTabelle::sucheVorlagen(const Veranlagungszeitraum& vz, unsigned long lfdNr,
                                    const std::string& feldName, Nimm nimm, Leere leere) const {
  schreibeEinstieg(kFindAllName);
  const KennzahlJahrDataContainer& jahr = jahrDaten(vz);
  sammle(
      jahr, lfdNr, feldName,
      [&](const KennzahlDataContainer& record) {
        // Not null: the constructor made a template for each record of the same blocks that sammle
        // walks.
        const RecordVorlage* vorlage = getRecordVorlage(record);
        // The lines of createFeldFormatFromStruct for the record's format.
        schreibeFormatZeile(record);
        if (vorlage->format == nullptr) schreibeFormatFehler(record);
        nimm(*vorlage);
      },
      leere);
  schreibeAusstieg(kFindAllName);
}

std::vector<FeldKennzahl> KennzahlTabelle::findAllByJahrFeldLfdNrVordruck(
    const Veranlagungszeitraum& vz, const unsigned long& lfdNr, const std::string& feldName) const {
  std::vector<FeldKennzahl> ergebnis;
  sucheVorlagen(
      vz, lfdNr, feldName,
      [&](const RecordVorlage& v) {
        const KennzahlDataContainer& r = *v.record;
        // toupper is defined for unsigned char values and EOF, so a negative char has to be
        // converted before the call.
        const std::string eingefKZ(
            1, static_cast<char>(std::toupper(static_cast<unsigned char>(r.eingefKZ))));
        // The result carries the asked number, not the block's: number 3 answered from the general
        // block is returned as 3. The template's format is shared, not rebuilt.
        ergebnis.emplace_back(vz, v.feldName, r.zeilenindex, static_cast<std::uint32_t>(lfdNr),
                              v.sachbereich, v.untersachbereich, v.kennzahl, v.format,
                              r.hatFuehrende0 == 1, v.sonderDruck, v.maxLaenge, eingefKZ, v.maxMZI);
      },
      [&ergebnis] { ergebnis.clear(); });
  return ergebnis;
}

// Builds no values; the returned pointers refer to the table's templates and are valid as long as
// the table. Both are null when nothing matches.
KennzahlTabelle::RecordTreffer KennzahlTabelle::findRecordsByJahrFeldLfdNrVordruck(
    const Veranlagungszeitraum& vz, unsigned long lfdNr, const std::string& feldName,
    unsigned long zeile) const {
  RecordTreffer treffer;
  sucheVorlagen(
      vz, lfdNr, feldName,
      [&](const RecordVorlage& v) {
        // Keeps the first hit in walk order as the fallback beside the hit with the wanted row.
        if (treffer.erster == nullptr) treffer.erster = &v;
        // The detour over unsigned int makes a row index of -1 equal to 4294967295 even where
        // unsigned long has 64 bits; a direct conversion would give a far larger number there.
        if (treffer.mitZeile == nullptr &&
            static_cast<unsigned long>(static_cast<unsigned int>(v.record->zeilenindex)) == zeile) {
          treffer.mitZeile = &v;
        }
      },
      [&treffer] { treffer = RecordTreffer(); });
  // The `leere` step above resets both pointers together, so neither can still name a record that
  // an exact block has replaced.
  return treffer;
}

// Looks the record up by address, not by content: an equal record stored elsewhere gives null.
const KennzahlTabelle::RecordVorlage* KennzahlTabelle::getRecordVorlage(
    const KennzahlDataContainer& record) const {
  const std::less<const KennzahlDataContainer*> kleiner;
  const auto it =
      std::lower_bound(vorlagen.begin(), vorlagen.end(), &record,
                       [&kleiner](const RecordVorlage& v, const KennzahlDataContainer* gesucht) {
                         return kleiner(v.record, gesucht);
                       });
  return it != vorlagen.end() && it->record == &record ? &*it : nullptr;
}

const tavo::tavoplugin::iface::IFeldFormat* KennzahlTabelle::getFormatVorlage(
    const KennzahlDataContainer& record) const {
  const RecordVorlage* vorlage = getRecordVorlage(record);
  // Null has two meanings here, a record unknown to the table or one whose format could not be
  // built. The table keeps ownership of the object.
  return vorlage != nullptr ? vorlage->format.get() : nullptr;
}

std::list<AuswahllistenInformation> KennzahlTabelle::findAuswahllistenByJahrFeld(
    const Veranlagungszeitraum& vz, const std::string& feldName) const {
  std::list<AuswahllistenInformation> ergebnis;
  const KennzahlJahrDataContainer& jahr = jahrDaten(vz);
  // Comes after jahrDaten, so an unsupported year still throws, while a supported one without
  // blocks gives an empty list.
  if (jahr.anzahlBlocks == 0) return ergebnis;
  const KennzahlBlockDataContainer& block = *jahr.blocks[0];
  // An empty name asks for the selection lists of the whole first block, in its name order.
  if (feldName.empty()) {
    for (std::size_t i = 0; i < block.anzahl; ++i) {
      if (formatTyp(*block.kennzahlen[i]) == kAuswahlliste) {
        ergebnis.push_back(createAuswahllistenInformationFromStruct(*block.kennzahlen[i]));
      }
    }
    return ergebnis;
  }
  const auto treffer = suche(block, feldName);
  if (treffer.first != treffer.second) {
    // Of several records with the name, the last one decides alone; if it is not a selection list,
    // the answer is empty.
    const KennzahlDataContainer& record = **(treffer.second - 1);
    if (formatTyp(record) == kAuswahlliste) {
      ergebnis.push_back(createAuswahllistenInformationFromStruct(record));
    }
  }
  return ergebnis;
}

// Works from the record instead of its template, so it also takes records the table does not hold,
// at the price of a new format object per call.
FeldKennzahl KennzahlTabelle::createKennzahlFromStruct(const KennzahlDataContainer& record,
                                                       const Veranlagungszeitraum& vz,
                                                       unsigned long lfdNr) const {
  const std::string eingefKZ(
      1, static_cast<char>(std::toupper(static_cast<unsigned char>(record.eingefKZ))));
  return FeldKennzahl(
      vz, text(record.feldName), record.zeilenindex, static_cast<std::uint32_t>(lfdNr),
      text(record.sachbereich), text(record.untersachbereich), text(record.kennzahl),
      createFeldFormatFromStruct(record), record.hatFuehrende0 == 1, text(record.sonderDruck),
      text(record.maxLaenge), eingefKZ, text(record.maxMZI));
}

// Builds a format and writes the same lines as sucheVorlagen does for a template: one for the
// type, and one more when no format results.
FeldKennzahl::FormatPtr KennzahlTabelle::createFeldFormatFromStruct(
    const KennzahlDataContainer& record) const {
  schreibeFormatZeile(record);
  FeldKennzahl::FormatPtr format = baueFeldFormat(record);
  if (!format) schreibeFormatFehler(record);
  return format;
}

void KennzahlTabelle::schreibeFormatZeile(const KennzahlDataContainer& record) const {
  // Asked first, so that no stream is set up when the level is switched off.
  if (!istAktiv(1)) return;
  std::ostringstream zeile;
  zeile.imbue(std::locale::classic());
  zeile << kFormatName << ": erzeuge FeldFormat-Objekt vom Typ: " << record.feldtyp;
  protokolliere(1, zeile.str());
}

void KennzahlTabelle::schreibeFormatFehler(const KennzahlDataContainer& record) const {
  if (!istAktiv(2)) return;
  std::ostringstream zeile;
  // The classic locale keeps a global locale from putting group separators into the number.
  zeile.imbue(std::locale::classic());
  // The line ends in the fixed text " (99, 99)": it names no value of the
  // record, but readers of the trace match the line as a whole.
  zeile << kFormatName << "   "
        << "falscher Feldtypenname in KennzahlDataContainer: " << formatTyp(record) << " (99, 99)";
  protokolliere(2, zeile.str());
}

// Writes no trace lines; it returns null for a missing format or an unknown type code and leaves
// reporting to the callers.
FeldKennzahl::FormatPtr KennzahlTabelle::baueFeldFormat(const KennzahlDataContainer& record) const {
  const char t = record.feldtyp;
  const int typ = formatTyp(record);
  if (record.format != nullptr) {
    const FeldFormatDataContainer& f = *record.format;
    switch (typ) {
      case kDatum: return FeldKennzahl::FormatPtr(new FeldFormatDatum(text(f.datumsformat), t));
      case kDatumBereich:
        return FeldKennzahl::FormatPtr(new FeldFormatDatumBereich(text(f.datumsformat), t));
      case kZahl:
        return FeldKennzahl::FormatPtr(
            new FeldFormatZahl(f.laenge, text(f.vorzeichenregel), f.nachkommastellen, f.zusatzzahl1,
                               f.zusatzzahl2, f.kennzeichen1, f.kennzeichen2, t));
      case kGeldMitCent:
        return FeldKennzahl::FormatPtr(new FeldFormatGeldMitCent(
            f.laenge, text(f.vorzeichenregel), f.nachkommastellen, f.zusatzzahl1, f.zusatzzahl2,
            f.kennzeichen1, f.kennzeichen2, t));
      case kGeldOhneCent:
        return FeldKennzahl::FormatPtr(new FeldFormatGeldOhneCent(
            f.laenge, text(f.vorzeichenregel), f.nachkommastellen, f.zusatzzahl1, f.zusatzzahl2,
            f.kennzeichen1, f.kennzeichen2, t));
      case kJa: return FeldKennzahl::FormatPtr(new FeldFormatJa(text(f.jaWert), t));
      case kJaNein:
        return FeldKennzahl::FormatPtr(new FeldFormatJaNein(text(f.jaWert), text(f.neinWert), t));
      case kString:
      // To the host a selection list is an ordinary string format; its texts are fetched through
      // findAuswahllistenByJahrFeld.
      case kAuswahlliste:
        return FeldKennzahl::FormatPtr(new FeldFormatString(f.laenge, text(f.muster), t));
      case kVordefiniert:
        return FeldKennzahl::FormatPtr(new FeldFormatVordefiniert(f.laenge, text(f.vorgabe), t));
      case kEnumeration: {
        std::set<std::string> werte;
        // An enumeration without a selection still gets a format, with an empty set of values. The
        // set also sorts the texts and drops repeats.
        if (record.auswahl != nullptr) {
          for (std::int32_t i = 0; i < record.auswahl->anzahl; ++i) {
            werte.insert(record.auswahl->werte[i]);
          }
        }
        return FeldKennzahl::FormatPtr(new FeldFormatEnumeration(werte, t));
      }
      default: break;
    }
  }
  return FeldKennzahl::FormatPtr();
}

AuswahllistenInformation KennzahlTabelle::createAuswahllistenInformationFromStruct(
    const KennzahlDataContainer& record) const {
  AuswahllistenInformation info;
  AuswahllistenInformation::WerteSet werte;
  // Without a selection the information still names its field, with no values.
  if (record.auswahl != nullptr) {
    for (std::int32_t i = 0; i < record.auswahl->anzahl; ++i) {
      werte.insert(record.auswahl->werte[i]);
    }
  }
  info.setFeldName(text(record.feldName));
  info.setEnumerationSet(werte);
  return info;
}

}  // namespace plausa
