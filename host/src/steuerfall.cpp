#include "tavo/steuerfall.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavo {
namespace data {

namespace {

// The look-up key of a field: the index with -1 read as 0, and the name as
// the caller holds it, so that a look-up copies nothing.
struct Schluessel {
  int index;
  const char* name;
  std::size_t laenge;
  int nr1;
  int nr2;
};

Schluessel schluesselFuer(int index, const char* name, std::size_t laenge, int nr1, int nr2) {
  return Schluessel{index == -1 ? 0 : index, name, laenge, nr1, nr2};
}

Schluessel schluesselFuer(int index, const std::string& name, int nr1, int nr2) {
  return schluesselFuer(index, name.data(), name.size(), nr1, nr2);
}

// The name eight bytes at a time (field names are mostly one word), then the
// numbers, each step mixed by a multiplication.
std::uint64_t hashVon(const Schluessel& s) {
  constexpr std::uint64_t kFaktor = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = s.laenge * kFaktor;
  std::size_t i = 0;
  for (; i + 8 <= s.laenge; i += 8) {
    std::uint64_t wort;
    std::memcpy(&wort, s.name + i, 8);
    h = (h ^ wort) * kFaktor;
  }
  if (i < s.laenge) {
    std::uint64_t wort = 0;
    std::memcpy(&wort, s.name + i, s.laenge - i);
    h = (h ^ wort) * kFaktor;
  }
  const std::uint64_t zahlen =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.index)) << 32) ^
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.nr1)) << 16) ^
      static_cast<std::uint32_t>(s.nr2);
  h = (h ^ zahlen) * kFaktor;
  return h ^ (h >> 32);
}

struct FeldEintrag {
  FeldSchluessel schluessel;  // as given, index -1 kept
  std::string wert;
};

// Field names are short: comparing them byte by byte costs less than a call.
bool passt(const FeldSchluessel& k, const Schluessel& s) {
  if ((k.index == -1 ? 0 : k.index) != s.index || k.nr1 != s.nr1 || k.nr2 != s.nr2 ||
      k.name.size() != s.laenge) {
    return false;
  }
  const char* name = k.name.data();
  for (std::size_t i = 0; i < s.laenge; ++i) {
    if (name[i] != s.name[i]) return false;
  }
  return true;
}

const std::string& leererText() {
  static const std::string leer;
  return leer;
}

}  // namespace

struct TaVoSteuerFallBase::Daten {
  using Feld = FeldEintrag;

  Unterfallart unterfallart;
  Veranlagungszeitraum zeitraum;
  long finanzamtsnummer = 0;
  std::vector<Feld> felder;  // document order
  // An open-addressing index of `felder`: each slot holds the upper half of
  // its key's hash above the position + 1, or 0 when free, so that most
  // other keys are passed over without reading their field; its size is a
  // power of two, at most half of it used. Made
  // only once a case has more than kOhneIndex fields: a small case is
  // searched from end to end, which costs less than building the table.
  static constexpr std::size_t kOhneIndex = 16;
  std::vector<std::uint64_t> tabelle;
  // Handed out by getFeldIterator; they address `felder` by position, so
  // appends while walking are safe.
  std::vector<std::unique_ptr<FeldIterator>> iteratoren;

  // The index in `felder` of the field with key `s`, or felder.size().
  std::size_t suche(const Schluessel& s) const {
    if (tabelle.empty()) {
      for (std::size_t i = 0; i < felder.size(); ++i) {
        if (passt(felder[i].schluessel, s)) return i;
      }
      return felder.size();
    }
    const std::size_t maske = tabelle.size() - 1;
    const std::uint64_t hash = hashVon(s);
    const std::uint64_t marke = hash & 0xFFFFFFFF00000000ULL;
    for (std::size_t platz = hash & maske; tabelle[platz] != 0; platz = (platz + 1) & maske) {
      if ((tabelle[platz] & 0xFFFFFFFF00000000ULL) != marke) continue;
      const std::size_t i = static_cast<std::uint32_t>(tabelle[platz]) - 1;
      if (passt(felder[i].schluessel, s)) return i;
    }
    return felder.size();
  }

  const Feld* finde(const Schluessel& s) const {
    const std::size_t i = suche(s);
    return i == felder.size() ? nullptr : &felder[i];
  }

  void trageEin(const Schluessel& s, std::size_t position) {
    const std::size_t maske = tabelle.size() - 1;
    const std::uint64_t hash = hashVon(s);
    std::size_t platz = hash & maske;
    while (tabelle[platz] != 0) platz = (platz + 1) & maske;
    tabelle[platz] = (hash & 0xFFFFFFFF00000000ULL) | static_cast<std::uint32_t>(position + 1);
  }

  // Appends a field whose key is not there yet. A case that needs the index
  // grows to room for 4 * kOhneIndex fields at once, so that the fields a
  // validation adds to a case of up to that size do not move all the others.
  void fuegeAn(const FeldSchluessel& key, const std::string& wert) {
    if (felder.size() == felder.capacity() && felder.size() >= kOhneIndex) {
      felder.reserve(std::max(2 * felder.size(), 4 * kOhneIndex));
    }
    felder.push_back(Feld{key, wert});
    if (felder.size() <= kOhneIndex) return;
    if (felder.size() > std::numeric_limits<std::uint32_t>::max() - 1) {
      throw std::length_error("too many fields in one case");
    }
    if (2 * felder.size() > tabelle.size()) {
      std::size_t groesse = 64;
      while (groesse < 4 * felder.size()) groesse *= 2;
      tabelle.assign(groesse, 0);
      for (std::size_t i = 0; i < felder.size(); ++i) {
        const FeldSchluessel& k = felder[i].schluessel;
        trageEin(schluesselFuer(k.index, k.name, k.nr1, k.nr2), i);
      }
      return;
    }
    trageEin(schluesselFuer(key.index, key.name, key.nr1, key.nr2), felder.size() - 1);
  }

  void kopiereInhalt(const Daten& other) {
    unterfallart = other.unterfallart;
    zeitraum = other.zeitraum;
    finanzamtsnummer = other.finanzamtsnummer;
    felder = other.felder;
    tabelle = other.tabelle;
  }
};

namespace {

class PositionsIterator : public FeldIterator {
 public:
  explicit PositionsIterator(const std::vector<FeldEintrag>* felder) : felder_(felder), pos_(0) {}

  bool istGueltig() const override { return pos_ < felder_->size(); }
  void weiter() override {
    if (istGueltig()) ++pos_;
  }
  std::string getName() const override { return istGueltig() ? feld().schluessel.name : ""; }
  std::string getWert() const override { return istGueltig() ? feld().wert : ""; }
  int getIndex() const override { return istGueltig() ? feld().schluessel.index : 0; }
  int getNr1() const override { return istGueltig() ? feld().schluessel.nr1 : 0; }
  int getNr2() const override { return istGueltig() ? feld().schluessel.nr2 : 0; }
  FeldSchluessel getFeldSchluessel() const override {
    return istGueltig() ? feld().schluessel : FeldSchluessel();
  }

 private:
  const FeldEintrag& feld() const { return (*felder_)[pos_]; }

  const std::vector<FeldEintrag>* felder_;
  std::size_t pos_;
};

}  // namespace

FeldIterator::~FeldIterator() = default;

TaVoSteuerFallBase::TaVoSteuerFallBase(const Unterfallart& unterfallart,
                                       const Veranlagungszeitraum& zeitraum, long finanzamtsnummer)
    : daten_(new Daten) {
  daten_->unterfallart = unterfallart;
  daten_->zeitraum = zeitraum;
  daten_->finanzamtsnummer = finanzamtsnummer;
}

// A copy has the fields of `other` and no iterators of its own yet.
TaVoSteuerFallBase::TaVoSteuerFallBase(const TaVoSteuerFallBase& other) : daten_(new Daten) {
  daten_->kopiereInhalt(*other.daten_);
}

// Iterators handed out by this case stay valid; they walk the new fields.
TaVoSteuerFallBase& TaVoSteuerFallBase::operator=(const TaVoSteuerFallBase& other) {
  if (this != &other) daten_->kopiereInhalt(*other.daten_);
  return *this;
}

TaVoSteuerFallBase::~TaVoSteuerFallBase() = default;

long TaVoSteuerFallBase::getFinanzamtsnummer() const { return daten_->finanzamtsnummer; }

const Veranlagungszeitraum& TaVoSteuerFallBase::getVeranlagungszeitraum() const {
  return daten_->zeitraum;
}

Unterfallart TaVoSteuerFallBase::getUnterfallart() const { return daten_->unterfallart; }

bool TaVoSteuerFallBase::hatFeld(const char* name, int nr1, int nr2) const {
  return name != nullptr &&
         daten_->finde(schluesselFuer(0, name, std::strlen(name), nr1, nr2)) != nullptr;
}

bool TaVoSteuerFallBase::hatFeld(int index, const std::string& name, int nr1, int nr2) const {
  return daten_->finde(schluesselFuer(index, name, nr1, nr2)) != nullptr;
}

bool TaVoSteuerFallBase::hatFeld(const FeldSchluessel& key) const {
  return hatFeld(key.index, key.name, key.nr1, key.nr2);
}

const std::string& TaVoSteuerFallBase::getFeldWert(bool& gefunden, const std::string& name, int nr1,
                                                   int nr2) const {
  return getFeldWert(gefunden, 0, name, nr1, nr2);
}

const std::string& TaVoSteuerFallBase::getFeldWert(bool& gefunden, int index,
                                                   const std::string& name, int nr1,
                                                   int nr2) const {
  const Daten::Feld* feld = daten_->finde(schluesselFuer(index, name, nr1, nr2));
  gefunden = feld != nullptr;
  return feld != nullptr ? feld->wert : leererText();
}

void TaVoSteuerFallBase::setzeFeldWert(const FeldSchluessel& key, const std::string& wert,
                                       int modus) {
  (void)modus;
  const std::size_t i = daten_->suche(schluesselFuer(key.index, key.name, key.nr1, key.nr2));
  if (i < daten_->felder.size()) {
    daten_->felder[i].wert = wert;
    return;
  }
  daten_->fuegeAn(key, wert);
}

bool TaVoSteuerFallBase::fuegeFeldHinzu(const FeldSchluessel& key, const std::string& wert) {
  if (daten_->suche(schluesselFuer(key.index, key.name, key.nr1, key.nr2)) <
      daten_->felder.size()) {
    return false;
  }
  daten_->fuegeAn(key, wert);
  return true;
}

FeldIterator* TaVoSteuerFallBase::getFeldIterator() const {
  // A validation asks for a few; room for them at the first, so that the
  // list is not moved for the second.
  if (daten_->iteratoren.capacity() == 0) daten_->iteratoren.reserve(4);
  daten_->iteratoren.push_back(std::make_unique<PositionsIterator>(&daten_->felder));
  return daten_->iteratoren.back().get();
}

std::size_t TaVoSteuerFallBase::getFeldAnzahl() const { return daten_->felder.size(); }

std::size_t TaVoSteuerFallBase::getFeldPosition(int index, const std::string& name, int nr1,
                                                int nr2) const {
  return daten_->suche(schluesselFuer(index, name, nr1, nr2));
}

const FeldSchluessel& TaVoSteuerFallBase::getFeldSchluessel(std::size_t i) const {
  return daten_->felder.at(i).schluessel;
}

const std::string& TaVoSteuerFallBase::getFeldWertAn(std::size_t i) const {
  return daten_->felder.at(i).wert;
}

namespace anmst {

TaVoAnmeldeSteuerFall::TaVoAnmeldeSteuerFall(const Unterfallart& unterfallart,
                                             const Veranlagungszeitraum& zeitraum,
                                             long finanzamtsnummer, const std::string& version,
                                             bool svzAnmeldung)
    : TaVoSteuerFallBase(unterfallart, zeitraum, finanzamtsnummer),
      version_(version),
      svzAnmeldung_(svzAnmeldung) {}

TaVoAnmeldeSteuerFall::~TaVoAnmeldeSteuerFall() = default;

const std::string& TaVoAnmeldeSteuerFall::getVersion() const { return version_; }

bool TaVoAnmeldeSteuerFall::istSVZAnmeldung() const { return svzAnmeldung_; }

}  // namespace anmst
}  // namespace data
}  // namespace tavo
