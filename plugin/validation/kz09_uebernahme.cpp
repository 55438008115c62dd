#include "validation/kz09_uebernahme.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plausa {

namespace {

// Whether a line is to be written; lines are composed only then.
bool aktiv(tavo::tools::Logger* logger) { return logger != nullptr && logger->isEnabled(1); }

// The keys of the fields the split sets, made once per process.
struct Schluessel {
  FeldSchluessel beraterNachname{0, "BERATER_NACHNAME", 1, 1};
  FeldSchluessel beraterBezeichnung{0, "BERATER_BEZEICHNUNG", 1, 1};
  FeldSchluessel beraterTelefon{0, "BERATER_TELEFON", 1, 1};
  FeldSchluessel mandantName{0, "MANDANT_NAME", 1, 1};
};

const Schluessel& schluessel() {
  static const Schluessel s;
  return s;
}

}  // namespace

void uebernehmeKz09(const std::string& kz09, tavo::data::TaVoSteuerFallBase& fall,
                    tavo::tools::Logger* logger) {
  // The value is split at each '*' in turn: the part before it is taken,
  // the rest after it split again. Only the parts are made; the rest is a
  // position in the value.
  std::vector<std::string> teile;
  teile.reserve(6);
  std::size_t rest = 0;  // where the rest begins; at the end it is empty
  while (rest < kz09.size()) {
    if (aktiv(logger)) {
      // The part and the rest of the split before, empty before the first.
      const std::string daten = kz09.substr(rest);
      const std::string links = teile.empty() ? std::string() : teile.back();
      const std::string rechts = teile.empty() ? std::string() : daten;
      logger->log("Data: '" + daten + "' Left: '" + links + "' Right: '" + rechts + "'", 1);
    }
    const std::size_t stern = kz09.find('*', rest);
    const std::size_t ende = stern == std::string::npos ? kz09.size() : stern;
    teile.emplace_back(kz09, rest, ende - rest);
    if (aktiv(logger)) logger->log("'" + teile.back() + "' gefunden.", 1);
    rest = stern == std::string::npos ? kz09.size() : stern + 1;
    // A value that ends after the telephone number has an empty client part.
    if (teile.size() == 5 && rest >= kz09.size()) teile.emplace_back();
  }
  if (teile.size() < 6) return;

  const Schluessel& k = schluessel();
  if (!fall.hatFeld(k.beraterNachname) && !fall.hatFeld(k.beraterBezeichnung) &&
      !fall.hatFeld(k.beraterTelefon)) {
    if (!teile[1].empty()) {
      if (aktiv(logger)) logger->log("BERATER_NACHNAME: '" + teile[1] + "' ", 1);
      fall.setzeFeldWert(k.beraterNachname, teile[1], 0);
    }
    if (!teile[2].empty()) {
      if (aktiv(logger)) logger->log("BERATER_BEZEICHNUNG: '" + teile[2] + "' ", 1);
      fall.setzeFeldWert(k.beraterBezeichnung, teile[2], 0);
    }
    if (!teile[3].empty() || !teile[4].empty()) {
      if (aktiv(logger)) {
        logger->log("BERATER_TELEFON: '" + teile[3] + " " + teile[4] + "' ", 1);
      }
      fall.setzeFeldWert(k.beraterTelefon, teile[3] + teile[4], 0);
    }
  }

  bool gefunden = false;
  const bool mandantLeer = fall.getFeldWert(gefunden, k.mandantName.getName(), 1, 1).empty();
  if ((!gefunden || mandantLeer) && !teile[5].empty()) {
    fall.setzeFeldWert(k.mandantName, teile[5], 1);
    if (aktiv(logger)) logger->log("MANDANT_NAME: '" + teile[5] + "' ", 1);
  }
}

}  // namespace plausa
