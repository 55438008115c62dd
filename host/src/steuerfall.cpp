#include "tavo/steuerfall.h"

#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavo {
namespace data {

namespace {

// The look-up key of a field: the index with -1 read as 0.
struct Schluessel {
  int index;
  std::string name;
  int nr1;
  int nr2;

  bool operator==(const Schluessel& other) const {
    return index == other.index && nr1 == other.nr1 && nr2 == other.nr2 && name == other.name;
  }
};

Schluessel schluesselFuer(int index, const std::string& name, int nr1, int nr2) {
  return Schluessel{index == -1 ? 0 : index, name, nr1, nr2};
}

// A key to look up, borrowing its name: a look-up copies no string unless a
// large case's table is asked.
struct SuchSchluessel {
  int index;  // -1 read as 0
  std::string_view name;
  int nr1;
  int nr2;
};

SuchSchluessel suchSchluessel(int index, std::string_view name, int nr1, int nr2) {
  return SuchSchluessel{index == -1 ? 0 : index, name, nr1, nr2};
}

struct SchluesselHash {
  std::size_t operator()(const Schluessel& s) const {
    std::size_t h = std::hash<std::string>()(s.name);
    for (int teil : {s.index, s.nr1, s.nr2}) {
      h ^= std::hash<int>()(teil) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
  }
};

struct FeldEintrag {
  FeldSchluessel schluessel;  // as given, index -1 kept
  std::string wert;
};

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
  // key -> felder index; made only once a case has more than kOhneIndex
  // fields: a small case is searched from end to end, which costs less than
  // building the table.
  static constexpr std::size_t kOhneIndex = 16;
  std::unordered_map<Schluessel, std::size_t, SchluesselHash> position;
  // Handed out by getFeldIterator; they address `felder` by position, so
  // appends while walking are safe.
  std::vector<std::unique_ptr<FeldIterator>> iteratoren;

  // The index in `felder` of the field with key `s`, or felder.size().
  std::size_t suche(const SuchSchluessel& s) const {
    if (felder.size() <= kOhneIndex) {
      for (std::size_t i = 0; i < felder.size(); ++i) {
        const FeldSchluessel& k = felder[i].schluessel;
        if ((k.index == -1 ? 0 : k.index) == s.index && k.nr1 == s.nr1 && k.nr2 == s.nr2 &&
            k.name == s.name) {
          return i;
        }
      }
      return felder.size();
    }
    auto it = position.find(Schluessel{s.index, std::string(s.name), s.nr1, s.nr2});
    return it == position.end() ? felder.size() : it->second;
  }

  const Feld* finde(const SuchSchluessel& s) const {
    const std::size_t i = suche(s);
    return i == felder.size() ? nullptr : &felder[i];
  }

  // Appends a field whose key is not there yet.
  void fuegeAn(const FeldSchluessel& key, const std::string& wert) {
    // Room for a typical return's fields at once, rather than growing
    // through 1, 2, 4 and 8.
    if (felder.empty()) felder.reserve(kAnfangsPlatz);
    felder.push_back(Feld{key, wert});
    if (felder.size() > kOhneIndex) {
      if (position.empty()) {
        for (std::size_t i = 0; i + 1 < felder.size(); ++i) {
          const FeldSchluessel& k = felder[i].schluessel;
          position.emplace(schluesselFuer(k.index, k.name, k.nr1, k.nr2), i);
        }
      }
      position.emplace(schluesselFuer(key.index, key.name, key.nr1, key.nr2), felder.size() - 1);
    }
  }
  static constexpr std::size_t kAnfangsPlatz = 8;

  void kopiereInhalt(const Daten& other) {
    unterfallart = other.unterfallart;
    zeitraum = other.zeitraum;
    finanzamtsnummer = other.finanzamtsnummer;
    felder = other.felder;
    position = other.position;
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
  return name != nullptr && daten_->finde(suchSchluessel(0, name, nr1, nr2)) != nullptr;
}

bool TaVoSteuerFallBase::hatFeld(int index, const std::string& name, int nr1, int nr2) const {
  return daten_->finde(suchSchluessel(index, name, nr1, nr2)) != nullptr;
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
  const Daten::Feld* feld = daten_->finde(suchSchluessel(index, name, nr1, nr2));
  gefunden = feld != nullptr;
  return feld != nullptr ? feld->wert : leererText();
}

void TaVoSteuerFallBase::setzeFeldWert(const FeldSchluessel& key, const std::string& wert,
                                       int modus) {
  (void)modus;
  const std::size_t i = daten_->suche(suchSchluessel(key.index, key.name, key.nr1, key.nr2));
  if (i < daten_->felder.size()) {
    daten_->felder[i].wert = wert;
    return;
  }
  daten_->fuegeAn(key, wert);
}

bool TaVoSteuerFallBase::fuegeFeldHinzu(const FeldSchluessel& key, const std::string& wert) {
  if (daten_->suche(suchSchluessel(key.index, key.name, key.nr1, key.nr2)) <
      daten_->felder.size()) {
    return false;
  }
  daten_->fuegeAn(key, wert);
  return true;
}

FeldIterator* TaVoSteuerFallBase::getFeldIterator() const {
  daten_->iteratoren.push_back(std::make_unique<PositionsIterator>(&daten_->felder));
  return daten_->iteratoren.back().get();
}

std::size_t TaVoSteuerFallBase::getFeldAnzahl() const { return daten_->felder.size(); }

std::size_t TaVoSteuerFallBase::getFeldPosition(int index, const std::string& name, int nr1,
                                                int nr2) const {
  return daten_->suche(suchSchluessel(index, name, nr1, nr2));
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
