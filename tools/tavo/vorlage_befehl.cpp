// tavo template: a print template, inflated, to a file or standard output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ausgabe.h"
#include "befehle.h"
#include "tavo/druck/vorlage.h"
#include "tavo/fall_leser.h"
#include "tavo/sitzung.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

namespace {

struct TemplateOptionen {
  ArtUndJahr artJahr;
  std::string periode;  // six digits YYYYZZ of the year, or empty
  std::string ziel;     // the output file; empty or "-": standard output
};

int befehlTemplate(const TemplateOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const tavo::host::PluginLoader& plugin = sitzung.plugin();
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  std::string fehler;
  const Veranlagungszeitraum zeitraum = o.periode.empty()
                                            ? Veranlagungszeitraum(jahr, "YYYY")
                                            : Veranlagungszeitraum(o.periode, "YYYYZZ");

  if (!sitzung.isUnterstuetzt(tavo::sitzung::Dienst::kDruckvorlage, ufa, jahr, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  tavo::druck::VorlagenDokument vorlage;
  if (!tavo::druck::holeVorlage(plugin, ufa, zeitraum, &vorlage, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  const std::string& dokument = vorlage.bytes;
  const DruckvorlagenInfo& info = vorlage.info;
  const std::string& ziel = o.ziel;
  if (ziel.empty() || ziel == "-") {
    schreibeAus(dokument);
    return beendeAusgabe() ? kStatusOk : kStatusFehler;
  }
  if (!schreibeDatei(ziel, dokument, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  meldeFehler("wrote " + tavo::host::latin9ToUtf8(info.dateiname) + " (" +
              std::to_string(dokument.size()) + " bytes, label " +
              tavo::host::latin9ToUtf8(info.label) + ") to " + ziel);
  return kStatusOk;
}

}  // namespace

BefehlEintrag templateBefehl() {
  using O = TemplateOptionen;
  return Befehl<O>("template", "UNTERFALLART YEAR",
                   "Writes the print template of a data kind and year, inflated, to FILE or to\n"
                   "standard output. Without --period the template is asked for the whole year;\n"
                   "--period (six digits of the same year) selects the half-year where that "
                   "matters.\n")
      .zweck("write the print template of a data kind and year")
      .option({"--period", nullptr, "YYYYZZ", "the period, six digits of the same year"},
              text(&O::periode))
      .option({"--output", "-o", "FILE", "write to FILE instead of standard output"},
              text(&O::ziel))
      .positionen(2, 2,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    if (!leseArtUndJahr(p, &o.artJahr, fehler)) return false;
                    long unbenutzt = 0;
                    if (!o.periode.empty() &&
                        (o.periode.size() != 6 || !leseGanzzahl(o.periode, 0, 999999, &unbenutzt) ||
                         o.periode.compare(0, 4, p[1]) != 0)) {
                      *fehler = "--period must be six digits of the year " + p[1] +
                                " (YYYYZZ), not '" + nameFuerAnzeige(o.periode) + "'";
                      return false;
                    }
                    if (!o.periode.empty()) {
                      *fehler = tavo::host::zeitraumCodeFehler("--period", o.periode);
                      if (!fehler->empty()) return false;
                    }
                    return true;
                  })
      .beispiele(
          "  tavo template 57 2008 -o 2008_57.xml\n"
          "  tavo template 58 2011 --period 201105 | head\n")
      .laufMitPlugin(befehlTemplate);
}

}  // namespace cli
}  // namespace tavo
