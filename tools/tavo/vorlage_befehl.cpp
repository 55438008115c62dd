// tavo template: a print template, inflated, to a file or standard output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ausgabe.h"
#include "befehle.h"
#include "plugin_zugang.h"
#include "tavo/druck/vorlage.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

namespace {

bool schreibeDatei(const std::string& pfad, const std::string& inhalt, std::string* fehler) {
  std::FILE* datei = std::fopen(pfad.c_str(), "wb");
  if (datei == nullptr) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(errno);
    return false;
  }
  const bool geschrieben = std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size();
  const int fehlerNr = errno;
  if (std::fclose(datei) != 0 || !geschrieben) {
    *fehler = "cannot write '" + pfad + "': " + std::strerror(geschrieben ? errno : fehlerNr);
    std::remove(pfad.c_str());
    return false;
  }
  return true;
}

}  // namespace

int befehlTemplate(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin) {
  int ufa = 0;
  int jahr = 0;
  std::string fehler;
  if (!leseArtUndJahr(aufruf, &ufa, &jahr, &fehler)) {
    meldeFehler(fehler + " (see 'tavo template --help')");
    return kStatusFehler;
  }
  Veranlagungszeitraum zeitraum(jahr, "YYYY");
  const auto periode = aufruf.optionen.find("--period");
  if (periode != aufruf.optionen.end()) {
    long unbenutzt = 0;
    const std::string& p = periode->second;
    if (p.size() != 6 || !leseGanzzahl(p, 0, 999999, &unbenutzt) ||
        p.compare(0, 4, aufruf.positionen[1]) != 0) {
      meldeFehler("--period must be six digits of the year " + aufruf.positionen[1] +
                  " (YYYYZZ), not '" + p + "'");
      return kStatusFehler;
    }
    zeitraum = Veranlagungszeitraum(p, "YYYYZZ");
  }

  tavo::druck::VorlagenDokument vorlage;
  if (!tavo::druck::holeVorlage(plugin, ufa, zeitraum, &vorlage, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  const std::string& dokument = vorlage.bytes;
  const DruckvorlagenInfo& info = vorlage.info;
  const std::string ziel = aufruf.wert("--output", "");
  if (ziel.empty() || ziel == "-") {
    schreibeAus(dokument);
    return beendeAusgabe() ? kStatusOk : kStatusFehler;
  }
  if (!schreibeDatei(ziel, dokument, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  std::fprintf(stderr, "tavo: wrote %s (%zu bytes, label %s) to %s\n",
               tavo::host::latin9ToUtf8(info.dateiname).c_str(), dokument.size(),
               tavo::host::latin9ToUtf8(info.label).c_str(), ziel.c_str());
  return kStatusOk;
}

}  // namespace cli
}  // namespace tavo
