#include "domain/befund.h"

#include <cstddef>
#include <iterator>
#include <vector>

#include "gemeinsam/text.h"

namespace plausa {

namespace {

// What a report of one of the Befunde below hands to the result, made once
// per process, so that a finding builds no host record and no text of its
// own: the message key, the number with its text and, when the catalogue
// part has it compiled in, the message.
struct Vorbereitet {
  Vorbereitet(const Befund& b, const std::string* text)
      : befund(&b),
        schluessel(b.schluessel),
        nummer(b.nummer, util::toString(b.nummer)),
        text(text) {}

  const Befund* befund;
  MeldungsSchluessel schluessel;
  FehlerNummer nummer;
  const std::string* text;  // null: asked of the run's catalogue, which enters it
};

const Befund* const kBekannte[] = {&befund::kZeitraumFalsch,
                                   &befund::kVersionUngueltig,
                                   &befund::kKz09Ungueltig,
                                   &befund::kKennzahlUngueltig,
                                   &befund::kWertLeer,
                                   &befund::kDezimalpunktFehlt,
                                   &befund::kPflichtFehlt,
                                   &befund::kPaarUnvollstaendig,
                                   &befund::kLandSpez102,
                                   &befund::kUngueltigerZeitraum,
                                   &befund::kPositivesVorzeichen,
                                   &befund::kFuehrendeNull,
                                   &befund::kNegativ,
                                   &befund::kWertKleinerMin,
                                   &befund::kNull,
                                   &befund::kNichtNumerisch,
                                   &befund::kWertGroesserMax,
                                   &befund::kWertZulang2,
                                   &befund::kLandSpez211,
                                   &befund::kLandSpez212};

// The prepared records, found by number. A Befund outside the table, or one
// whose number a later one of the table took, is reported as it comes.
class Vorbereitete {
 public:
  static constexpr int kNummern = 256;

  Vorbereitete() {
    liste_.reserve(std::size(kBekannte));
    for (const Befund* b : kBekannte) {
      const std::string* text = b->teil == Befund::kSatzTeil
                                    ? MeldungsKatalog::findeSatzText(b->nummer)
                                    : MeldungsKatalog::findeKennzahlText(b->nummer);
      liste_.emplace_back(*b, text);
    }
    for (const Vorbereitet& v : liste_) {
      if (v.befund->nummer >= 0 && v.befund->nummer < kNummern) nachNummer_[v.befund->nummer] = &v;
    }
  }

  const Vorbereitet* finde(const Befund& b) const {
    if (b.nummer < 0 || b.nummer >= kNummern) return nullptr;
    const Vorbereitet* v = nachNummer_[b.nummer];
    return v != nullptr && v->befund == &b ? v : nullptr;
  }

 private:
  std::vector<Vorbereitet> liste_;
  const Vorbereitet* nachNummer_[kNummern] = {};
};

const Vorbereitete& vorbereitete() {
  static const Vorbereitete v;
  return v;
}

// The field-key lists of the fields findings name most: the whole case and
// the Kennzahlen 00 to 99 written in two digits. Made once per process.
class Listen {
 public:
  Listen() : ohneFeld_(kOhneFeld) {
    zweistellig_.reserve(100);
    for (int n = 0; n < 100; ++n) {
      const char text[] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
      zweistellig_.emplace_back(text);
    }
  }

  // The list of `feld`, or null when it is not among them.
  const FeldSchluesselListe* finde(const std::string& feld) const {
    if (feld.size() == 2 && util::isDigit(feld[0]) && util::isDigit(feld[1])) {
      return &zweistellig_[static_cast<std::size_t>((feld[0] - '0') * 10 + (feld[1] - '0'))];
    }
    return feld == kOhneFeld ? &ohneFeld_ : nullptr;
  }

 private:
  FeldSchluesselListe ohneFeld_;
  std::vector<FeldSchluesselListe> zweistellig_;
};

const Listen& listen() {
  static const Listen l;
  return l;
}

// Hands the finding to `ergebnis` in the form of `befund`.
void berichte(const Befund& befund, const MeldungsSchluessel& schluessel,
              const FehlerNummer& nummer, const std::string& feld, const std::string& text,
              PruefErgebnis& ergebnis) {
  if (befund.form != Befund::kFeldListe) {
    ergebnis.addFehler(schluessel, nummer, 0, feld, 1, 1, text);
  } else if (const FeldSchluesselListe* liste = listen().finde(feld)) {
    ergebnis.addFehler(schluessel, nummer, *liste, 0, 1, 1, text);
  } else {
    ergebnis.addFehler(schluessel, nummer, FeldSchluesselListe(feld), 0, 1, 1, text);
  }
}

}  // namespace

void melde(const Befund& befund, const std::string& feld, MeldungsKatalog& katalog,
           PruefErgebnis& ergebnis) {
  const Vorbereitet* v = vorbereitete().finde(befund);
  const std::string& text = v != nullptr && v->text != nullptr ? *v->text
                            : befund.teil == Befund::kSatzTeil
                                ? katalog.getSatzMeldungRef(befund.nummer)
                                : katalog.getKennzahlMeldungRef(befund.nummer);
  if (v != nullptr) {
    berichte(befund, v->schluessel, v->nummer, feld, text, ergebnis);
  } else {
    berichte(befund, MeldungsSchluessel(befund.schluessel),
             FehlerNummer(befund.nummer, util::toString(befund.nummer)), feld, text, ergebnis);
  }
}

}  // namespace plausa
