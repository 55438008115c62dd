#include "domain/befund.h"

#include "util/text.h"

namespace plausa {

void melde(const Befund& befund, const std::string& feld, FehlerKatalog& katalog,
           PruefErgebnis& ergebnis) {
  const std::string& text = befund.teil == Befund::kSatzTeil
                                ? katalog.getSatzMeldungRef(befund.nummer)
                                : katalog.getKennzahlMeldungRef(befund.nummer);
  const FehlerNummer nummer(befund.nummer, util::toString(befund.nummer));
  if (befund.form == Befund::kFeldListe) {
    ergebnis.addFehler(MeldungsSchluessel(befund.schluessel), nummer, FeldSchluesselListe(feld), 0,
                       1, 1, text);
  } else {
    ergebnis.addFehler(MeldungsSchluessel(befund.schluessel), nummer, 0, feld, 1, 1, text);
  }
}

}  // namespace plausa
