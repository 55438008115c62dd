// tavo template: a print template, inflated, to a file or standard output.

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "plugin_zugang.h"
#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::tavoplugin::iface::IDruckvorlagenService;

namespace {

// No template comes near this; a stream that inflates further is refused
// rather than allowed to fill the disk.
constexpr unsigned long kMaxVorlage = 64UL * 1024 * 1024;

// Inflates the zlib stream `daten` into `ziel`; false with a message.
bool entpacke(const unsigned char* daten, int laenge, std::string* ziel, std::string* fehler) {
  z_stream strom;
  std::memset(&strom, 0, sizeof(strom));
  if (inflateInit(&strom) != Z_OK) {
    *fehler = "the inflater cannot be started";
    return false;
  }
  strom.next_in = const_cast<Bytef*>(daten);
  strom.avail_in = static_cast<uInt>(laenge);
  std::vector<unsigned char> puffer(64 * 1024);
  int ergebnis = Z_OK;
  while (ergebnis == Z_OK) {
    strom.next_out = puffer.data();
    strom.avail_out = static_cast<uInt>(puffer.size());
    ergebnis = inflate(&strom, Z_NO_FLUSH);
    ziel->append(reinterpret_cast<const char*>(puffer.data()), puffer.size() - strom.avail_out);
    if (ziel->size() > kMaxVorlage) {
      ergebnis = Z_MEM_ERROR;
      break;
    }
    if (ergebnis == Z_BUF_ERROR && strom.avail_in == 0) break;  // truncated
  }
  const bool vollstaendig = ergebnis == Z_STREAM_END && strom.avail_in == 0;
  inflateEnd(&strom);
  if (!vollstaendig) {
    *fehler = ergebnis == Z_STREAM_END ? "the template has bytes after its compressed stream"
              : ziel->size() > kMaxVorlage
                  ? "the template inflates to more than " + std::to_string(kMaxVorlage) + " bytes"
                  : "the template is not a complete zlib stream";
    return false;
  }
  return true;
}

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


struct TemplateOptionen {
  ArtUndJahr artJahr;
  std::string periode;  // six digits YYYYZZ of the year, or empty
  std::string ziel;     // the output file; empty or "-": standard output
};

int befehlTemplate(const TemplateOptionen& o, const tavo::host::PluginLoader& plugin) {
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  std::string fehler;
  const Veranlagungszeitraum zeitraum = o.periode.empty()
                                            ? Veranlagungszeitraum(jahr, "YYYY")
                                            : Veranlagungszeitraum(o.periode, "YYYYZZ");

  const auto* erweiterung = findeDruckvorlagen(plugin.getRegistrierung(), ufa, jahr);
  if (erweiterung == nullptr) {
    meldeFehler("no print template is registered for Unterfallart " + std::to_string(ufa) +
                " and year " + std::to_string(jahr));
    return kStatusFehler;
  }
  EigenerService service(plugin.erzeugeService(erweiterung->getServiceFactoryName(), &fehler));
  if (service == nullptr) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  auto* vorlagen = dynamic_cast<IDruckvorlagenService*>(service.get());
  if (vorlagen == nullptr) {
    meldeFehler("'" + erweiterung->getServiceFactoryName() + "' gave no print-template service");
    return kStatusFehler;
  }
  const Unterfallart art(ufa);
  const unsigned char* daten = nullptr;
  int laenge = 0;
  DruckvorlagenInfo info;
  if (!vorlagen->getDruckvorlage(art, zeitraum, daten, laenge) ||
      !vorlagen->getDruckvorlagenInfo(art, zeitraum, info) || daten == nullptr || laenge <= 0) {
    meldeFehler("the print-template service gives no template for Unterfallart " +
                std::to_string(ufa) + " and year " + std::to_string(jahr));
    return kStatusFehler;
  }
  std::string dokument;
  if (!entpacke(daten, laenge, &dokument, &fehler)) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  if (info.laenge != static_cast<long>(dokument.size())) {
    meldeFehler("the template inflates to " + std::to_string(dokument.size()) +
                " bytes, its record says " + std::to_string(info.laenge));
    return kStatusFehler;
  }
  const std::string& ziel = o.ziel;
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

}  // namespace

BefehlEintrag templateBefehl() {
  using O = TemplateOptionen;
  return Befehl<O>("template", "UNTERFALLART YEAR",
                   "Writes the print template of a data kind and year, inflated, to FILE or to\n"
                   "standard output. Without --period the template is asked for the whole year;\n"
                   "--period (six digits of the same year) selects the half-year where that "
                   "matters.\n")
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
                    return true;
                  })
      .beispiele("  tavo template 57 2008 -o 2008_57.xml\n"
                 "  tavo template 58 2011 --period 201105 | head\n")
      .laufMitPlugin(befehlTemplate);
}

}  // namespace cli
}  // namespace tavo
