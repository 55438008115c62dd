#include "domain/fehler_katalog.h"

#include "domain/fehler_katalog_data.h"

namespace plausa {

namespace {

std::map<int, std::string> fuelle(const FehlerText* texte, std::size_t anzahl) {
  std::map<int, std::string> meldungen;
  for (std::size_t i = 0; i < anzahl; ++i) meldungen.emplace(texte[i].code, texte[i].text);
  return meldungen;
}

// Replaces the first "%i%" by p[i] for i = 0 to 3, each in the text that the
// earlier replacements left.
std::string fuellePlatzhalter(std::string text, const std::string* const p[4]) {
  // With "%1%" and "B" as the first two values, "%0% %1%" becomes "%1% %1%" and then "B %1%".
  for (int i = 0; i < 4; ++i) {
    const std::string platzhalter = {'%', static_cast<char>('0' + i), '%'};
    const std::string::size_type stelle = text.find(platzhalter);
    // Without this test, replace would throw for a text that lacks the placeholder.
    if (stelle != std::string::npos) text.replace(stelle, platzhalter.size(), *p[i]);
  }
  return text;
}

}  // namespace

FehlerKatalog::FehlerKatalog()
    : satzMeldungen(fuelle(kSatzMeldungen, kSatzMeldungenAnzahl)),
      kennzahlMeldungen(fuelle(kKennzahlMeldungen, kKennzahlMeldungenAnzahl)) {}

std::string FehlerKatalog::getSatzMeldung(int code) { return satzMeldungen[code]; }

std::string FehlerKatalog::getSatzMeldung(int code, const std::string& p0) {
  // Values left out erase their placeholders, while the overload without parameters leaves them
  // standing. The temporaries live until the whole return expression is done, so the pointers
  // taken to them stay valid.
  return getSatzMeldung(code, p0, std::string(), std::string(), std::string());
}

std::string FehlerKatalog::getSatzMeldung(int code, const std::string& p0, const std::string& p1) {
  return getSatzMeldung(code, p0, p1, std::string(), std::string());
}

std::string FehlerKatalog::getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                                          const std::string& p2) {
  return getSatzMeldung(code, p0, p1, p2, std::string());
}

std::string FehlerKatalog::getSatzMeldung(int code, const std::string& p0, const std::string& p1,
                                          const std::string& p2, const std::string& p3) {
  const std::string* const p[4] = {&p0, &p1, &p2, &p3};
  return fuellePlatzhalter(getSatzMeldung(code), p);
}

std::string FehlerKatalog::getKennzahlMeldung(int code) { return kennzahlMeldungen[code]; }

std::string FehlerKatalog::getKennzahlMeldung(int code, const std::string& p0) {
  return getKennzahlMeldung(code, p0, std::string(), std::string(), std::string());
}

std::string FehlerKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                              const std::string& p1) {
  return getKennzahlMeldung(code, p0, p1, std::string(), std::string());
}

std::string FehlerKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                              const std::string& p1, const std::string& p2) {
  return getKennzahlMeldung(code, p0, p1, p2, std::string());
}

std::string FehlerKatalog::getKennzahlMeldung(int code, const std::string& p0,
                                              const std::string& p1, const std::string& p2,
                                              const std::string& p3) {
  const std::string* const p[4] = {&p0, &p1, &p2, &p3};
  return fuellePlatzhalter(getKennzahlMeldung(code), p);
}

}  // namespace plausa
