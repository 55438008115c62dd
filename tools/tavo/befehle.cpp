/*
 * Holds the table of commands and the parts that belong to no single one of them: reading the data
 * kind and year, the help command and --version. The help command reads the same table it is
 * listed in, so an entry added there shows up in the help without further work.
 */
#include "befehle.h"

#include "ausgabe.h"
#include "tavo/zeichensatz.h"

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

namespace tavo {
namespace cli {

const std::vector<BefehlEintrag>& getBefehle() {
  // Built at the first call and kept until the program ends, so pointers to entries, such as the
  // one findeBefehl gives, stay valid.
  static const std::vector<BefehlEintrag> kBefehle = {
      validateBefehl(), infoBefehl(),  fieldBefehl(),   formsBefehl(),
      templateBefehl(), printBefehl(), convertBefehl(), attributeBefehl(),
      rulesBefehl(),    serveBefehl(), helpBefehl(),
  };
  return kBefehle;
}

bool leseArtUndJahr(const std::vector<std::string>& positionen, ArtUndJahr* ziel,
                    std::string* fehler) {
  long ufa = 0;
  long jahr = 0;
  // The size is tested first; past this check both positions exist.
  if (positionen.size() < 2 || !leseGanzzahl(positionen[0], 0, 999999999, &ufa)) {
    *fehler = "UNTERFALLART must be a data kind number such as 58, not '" +
              (positionen.empty() ? std::string() : nameFuerAnzeige(positionen[0])) + "'";
    return false;
  }
  // The range alone would take "11" as the year 11, so the length is checked as well.
  if (positionen[1].size() != 4 || !leseGanzzahl(positionen[1], 0, 9999, &jahr)) {
    *fehler = "YEAR must be four digits, not '" + nameFuerAnzeige(positionen[1]) + "'";
    return false;
  }
  // Fits an int: the bound above is 999999999.
  ziel->unterfallart = static_cast<int>(ufa);
  ziel->jahr = static_cast<int>(jahr);
  return true;
}

namespace {

struct HilfeOptionen {
  std::string befehl;
};

// Without a name shows the general help, otherwise that of the named command; an unknown name is a
// usage error with status 2.
int zeigeHilfe(const HilfeOptionen& o, Umgebung&) {
  const std::vector<BefehlEintrag>& befehle = getBefehle();
  if (o.befehl.empty()) {
    schreibeAus(getAllgemeineHilfe(befehle));
  } else {
    const BefehlEintrag* befehl = findeBefehl(befehle, o.befehl);
    if (befehl == nullptr) {
      meldeFehler(unbekannterBefehl(o.befehl, befehle));
      return kStatusFehler;
    }
    schreibeAus(getBefehlsHilfe(*befehl));
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

BefehlEintrag helpBefehl() {
  return Befehl<HilfeOptionen>("help", "[COMMAND]",
                               "Shows the commands, or the options and examples of one command.\n")
      .zweck("show the commands, or one command's options and examples")
      .positionen(0, 1,
                  [](HilfeOptionen& o, const std::vector<std::string>& p, std::string*) {
                    // The argument is optional; `befehl` stays empty without it, which selects the
                    // general help.
                    if (!p.empty()) o.befehl = p[0];
                    return true;
                  })
      .beispiele("  tavo help validate\n")
      .lauf(zeigeHilfe);
}

int zeigeVersion(Umgebung& umgebung) {
  schreibeAus("tavo " TAVO_VERSION "\n");
  const tavo::host::PluginLoader* plugin = umgebung.plugin();
  // tavo's own version is already written and still goes out. The result of the flush does not
  // matter here, as the status is an error either way.
  if (plugin == nullptr) {
    beendeAusgabe();
    return kStatusFehler;
  }
  schreibeAus("plug-in " + nameFuerAnzeige(plugin->getPfad()) + "\n" +
              mitgliederAlsZeilen(getVersionen(plugin->getRegistrierung())));
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace cli
}  // namespace tavo
