#include "domain/meldungs_katalog.h"

#include <algorithm>

#include "domain/meldungs_katalog_data.h"

namespace plausa {

namespace {

// One part's compiled-in texts as strings, made once per process and shared
// read-only by every catalogue; texte[i] belongs to codes[i].code.
struct Teil {
  Teil(const MeldungsText* texte, std::size_t anzahl) : codes(texte), anzahl(anzahl) {
    this->texte.reserve(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) this->texte.emplace_back(texte[i].text);
  }

  // The text of `code`, or null when the part has no compiled-in text for it.
  const std::string* finde(int code) const {
    const MeldungsText* ende = codes + anzahl;
    const MeldungsText* it = std::lower_bound(
        codes, ende, code, [](const MeldungsText& t, int gesucht) { return t.code < gesucht; });
    return it != ende && it->code == code ? &texte[static_cast<std::size_t>(it - codes)] : nullptr;
  }

  const MeldungsText* codes;  // ascending
  std::size_t anzahl;
  std::vector<std::string> texte;
};

const Teil& satzTeil() {
  static const Teil teil(kSatzMeldungen, kSatzMeldungenAnzahl);
  return teil;
}

const Teil& kennzahlTeil() {
  static const Teil teil(kKennzahlMeldungen, kKennzahlMeldungenAnzahl);
  return teil;
}

const std::string& leererText() {
  static const std::string leer;
  return leer;
}

// The text of `code` in `teil`; a code without one is entered into
// `eingetragen` and answers the empty text.
const std::string& schlageNach(const Teil& teil, std::vector<int>& eingetragen, int code) {
  if (const std::string* text = teil.finde(code)) return *text;
  const auto stelle = std::lower_bound(eingetragen.begin(), eingetragen.end(), code);
  if (stelle == eingetragen.end() || *stelle != code) eingetragen.insert(stelle, code);
  return leererText();
}

// Replaces the first "%i%" by p[i] for i = 0 to 3, each in the text that the
// earlier replacements left.
std::string fuellePlatzhalter(std::string text, const std::string* const p[4]) {
  for (int i = 0; i < 4; ++i) {
    const std::string platzhalter = {'%', static_cast<char>('0' + i), '%'};
    const std::string::size_type stelle = text.find(platzhalter);
    if (stelle != std::string::npos) text.replace(stelle, platzhalter.size(), *p[i]);
  }
  return text;
}

}  // namespace

MeldungsKatalog::MeldungsKatalog() = default;

const std::string& MeldungsKatalog::getSatzMeldungRef(int code) {
  return schlageNach(satzTeil(), satzEingetragen, code);
}

const std::string& MeldungsKatalog::getKennzahlMeldungRef(int code) {
  return schlageNach(kennzahlTeil(), kennzahlEingetragen, code);
}

const std::string* MeldungsKatalog::findeSatzText(int code) { return satzTeil().finde(code); }

const std::string* MeldungsKatalog::findeKennzahlText(int code) {
  return kennzahlTeil().finde(code);
}

std::size_t MeldungsKatalog::countSatzMeldungen() const {
  return satzTeil().anzahl + satzEingetragen.size();
}

std::size_t MeldungsKatalog::countKennzahlMeldungen() const {
  return kennzahlTeil().anzahl + kennzahlEingetragen.size();
}

std::string MeldungsKatalog::getSatzMeldung(int code) { return getSatzMeldungRef(code); }

std::string MeldungsKatalog::getSatzMeldung(int code, const std::string& p0) {
  return getSatzMeldung(code, p0, std::string(), std::string(), std::string());
}

std::string MeldungsKatalog::getSatzMeldung(int code, const std::string& p0,
                                            const std::string& p1) {
  return getSatzMeldung(code, p0, p1, std::string(), std::string());
}

std::string MeldungsKatalog::getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                                            const std::string& p2) {
  return getSatzMeldung(code, p0, p1, p2, std::string());
}

std::string MeldungsKatalog::getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                                            const std::string& p2, const std::string& p3) {
  const std::string* const p[4] = {&p0, &p1, &p2, &p3};
  return fuellePlatzhalter(getSatzMeldungRef(code), p);
}

std::string MeldungsKatalog::getKennzahlMeldung(int code) { return getKennzahlMeldungRef(code); }

std::string MeldungsKatalog::getKennzahlMeldung(int code, const std::string& p0) {
  return getKennzahlMeldung(code, p0, std::string(), std::string(), std::string());
}

std::string MeldungsKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                                const std::string& p1) {
  return getKennzahlMeldung(code, p0, p1, std::string(), std::string());
}

std::string MeldungsKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                                const std::string& p1, const std::string& p2) {
  return getKennzahlMeldung(code, p0, p1, p2, std::string());
}

std::string MeldungsKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                                const std::string& p1, const std::string& p2,
                                                const std::string& p3) {
  const std::string* const p[4] = {&p0, &p1, &p2, &p3};
  return fuellePlatzhalter(getKennzahlMeldungRef(code), p);
}

}  // namespace plausa
