// tavo field and tavo forms: questions to the field-information service.

#include <exception>
#include <list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "feldinfo_json.h"
#include "plugin_zugang.h"
#include "tavo/feld_format.h"
#include "tavo/feld_schluessel.h"
#include "tavo/formular.h"
#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;
using tavo::tavoplugin::iface::IFeldFormat;
using tavo::tavoplugin::iface::IFeldInfoDatenService;
namespace basis = tavo::tavobasis;

namespace {

// "FeldFormatZahl (N): laenge 13, ..." for the text output.
std::string formatText(const IFeldFormat& format) {
  Mitglieder m = getFormatMitglieder(format);
  std::string text =
      fuerAnzeige(format.getKlasse()) + " (" + fuerAnzeige(std::get<std::string>(m[1].wert)) + ")";
  m.erase(m.begin(), m.begin() + 2);
  return m.empty() ? text : text + ": " + mitgliederAlsZeile(m);
}

// The field-information service for the kind and year; null with a message.
const IFeldInfoDatenService* holeFeldInfo(const tavo::host::PluginLoader& plugin, int ufa,
                                          int jahr) {
  std::string nicht;
  if (!pruefeArtUndJahr(plugin.getRegistrierung(), Dienst::kFeldInfo, ufa, jahr, &nicht)) {
    meldeFehler(nicht);
    return nullptr;
  }
  const auto* erweiterung = findeFeldInfo(plugin.getRegistrierung(), ufa, jahr);
  if (erweiterung == nullptr) {
    meldeFehler("the plug-in registers no field-information service");
    return nullptr;
  }
  std::string fehler;
  auto* service = plugin.erzeugeService(erweiterung->getServiceFactoryName(), &fehler);
  if (service == nullptr) {
    meldeFehler(fehler);
    return nullptr;
  }
  // Long-lived: the plug-in owns it.
  const auto* feldInfo = dynamic_cast<const IFeldInfoDatenService*>(service);
  if (feldInfo == nullptr) {
    meldeFehler("'" + erweiterung->getServiceFactoryName() + "' gave no field-information service");
  }
  return feldInfo;
}

struct FieldOptionen {
  bool json = false;
  ArtUndJahr artJahr;
  std::string name;  // UTF-8, as given
  long nr1 = 0;
  long nr2 = 0;
};

struct FormsOptionen {
  bool json = false;
  ArtUndJahr artJahr;
};

int befehlField(const FieldOptionen& o, const tavo::host::PluginLoader& plugin) {
  const bool json = o.json;
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  const long nr1 = o.nr1;
  const long nr2 = o.nr2;
  const std::string name = tavo::host::utf8ToLatin9(o.name);
  const IFeldInfoDatenService* service = holeFeldInfo(plugin, ufa, jahr);
  if (service == nullptr) return kStatusFehler;

  tavo::data::KennzahlMetaInformation info;
  bool gefunden = false;
  try {
    gefunden = service->getKennzahlMetaInformation(
        Unterfallart(ufa), Veranlagungszeitraum(jahr, "YYYY"),
        FeldSchluessel(0, name, static_cast<int>(nr1), static_cast<int>(nr2)), info);
  } catch (const std::exception& e) {
    meldeFehler(latin9ToUtf8(e.what()));
    return kStatusFehler;
  }
  const Mitglieder mitglieder = getFeldInfoMitglieder(info);

  if (json) {
    schreibeAus(feldInfoJson(gefunden, info) + "\n");
  } else if (!gefunden) {
    schreibeAus("Field " + fuerAnzeige(name) + " not found for Unterfallart " +
                std::to_string(ufa) + " and year " + std::to_string(jahr) + "\n");
  } else {
    schreibeAus("Field " + fuerAnzeige(name) + " (Unterfallart " + std::to_string(ufa) + ", year " +
                std::to_string(jahr) + ", nr1 " + std::to_string(nr1) + ", nr2 " +
                std::to_string(nr2) + ")\n" + mitgliederAlsZeilen(mitglieder) +
                "  format:           " +
                (info.getFormat() != nullptr ? formatText(*info.getFormat()) : "none") + "\n");
  }
  if (!beendeAusgabe()) return kStatusFehler;
  return gefunden ? kStatusOk : kStatusBefunde;
}

int befehlForms(const FormsOptionen& o, const tavo::host::PluginLoader& plugin) {
  const bool json = o.json;
  const int ufa = o.artJahr.unterfallart;
  const int jahr = o.artJahr.jahr;
  const IFeldInfoDatenService* service = holeFeldInfo(plugin, ufa, jahr);
  if (service == nullptr) return kStatusFehler;
  std::list<tavo::common::Formular> vordrucke;
  try {
    vordrucke = service->getVordrucke(Unterfallart(ufa), Veranlagungszeitraum(jahr, "YYYY"));
  } catch (const std::exception& e) {
    meldeFehler(latin9ToUtf8(e.what()));
    return kStatusFehler;
  }

  if (json) {
    schreibeAus(formulareJson(vordrucke) + "\n");
  } else if (vordrucke.empty()) {
    schreibeAus("No forms for Unterfallart " + std::to_string(ufa) + " and year " +
                std::to_string(jahr) + "\n");
  } else {
    std::string text;
    for (const tavo::common::Formular& f : vordrucke) {
      Mitglieder m = getFormularMitglieder(f);
      const std::string name = std::get<std::string>(m.front().wert);
      m.erase(m.begin());
      text += fuerAnzeige(name) + ": " + mitgliederAlsZeile(m, true) + "\n";
    }
    schreibeAus(text);
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

BefehlEintrag fieldBefehl() {
  using O = FieldOptionen;
  return Befehl<O>("field", "UNTERFALLART YEAR NAME",
                   "Shows the meta information and the format of one field as the "
                   "field-information\nservice gives them (field key: index 0, NAME, nr1 and "
                   "nr2, both 0 by default).\nExit status 1 when the service does not know the "
                   "field.\n")
      .zweck("show what a field is: form row, format and meta information")
      .option(kFormatOption, format(&O::json))
      .option({"--nr1", nullptr, "N", "the field key's nr1 (default 0)"},
              ganzzahl("--nr1", &O::nr1, 0, 999999999))
      .option({"--nr2", nullptr, "N", "the field key's nr2 (default 0)"},
              ganzzahl("--nr2", &O::nr2, 0, 999999999))
      .positionen(3, 3,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    o.name = p[2];
                    return leseArtUndJahr(p, &o.artJahr, fehler);
                  })
      .beispiele(
          "  tavo field 58 2011 35\n"
          "  tavo field 57 2010 BERATER_ORT --format json\n")
      .laufMitPlugin(befehlField);
}

BefehlEintrag formsBefehl() {
  using O = FormsOptionen;
  return Befehl<O>("forms", "UNTERFALLART YEAR",
                   "Lists the forms (Vordrucke) of a data kind and year.\n")
      .zweck("list the forms of a data kind and year")
      .option(kFormatOption, format(&O::json))
      .positionen(2, 2,
                  [](O& o, const std::vector<std::string>& p, std::string* fehler) {
                    return leseArtUndJahr(p, &o.artJahr, fehler);
                  })
      .beispiele(
          "  tavo forms 58 2012\n"
          "  tavo forms 57 2010 --format json\n")
      .laufMitPlugin(befehlForms);
}

}  // namespace cli
}  // namespace tavo
