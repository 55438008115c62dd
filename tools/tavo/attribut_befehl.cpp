// tavo attribute: one attribute of a new processing-information service.

#include <string>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "tavo/erweiterung.h"
#include "tavo/iface/verarbeitungsinformations_service.h"
#include "tavo/sitzung.h"
#include "tavo/zeichensatz.h"

namespace tavo {
namespace cli {

namespace {

// The attributes a host asks a processing-information service for.
constexpr const char* kBekannteAttribute[] = {"allowNonAuthenticatedTransmission", "isBetaVersion",
                                              "validateXmlFull"};

// The first processing-information extension, or null.
const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung* findeVerarbeitungsinformation(
    const tavo::tavoplugin::TavoPlugin& registrierung) {
  // Goes by type, in the order of registration. The pointer returned still belongs to the
  // registration's list and must not be deleted.
  for (const auto& e : registrierung.getErweiterungen()) {
    const auto* v =
        dynamic_cast<const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung*>(e.get());
    if (v != nullptr) return v;
  }
  return nullptr;
}

struct AttributOptionen {
  std::string name;
};

// Finds the extension, has the plug-in create its service, then asks that service for the
// attribute. Each step that fails ends with status 2; a missing value alone gives status 1.
int befehlAttribute(const AttributOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const tavo::host::PluginLoader& plugin = sitzung.plugin();
  const auto* erweiterung = findeVerarbeitungsinformation(plugin.getRegistrierung());
  if (erweiterung == nullptr) {
    meldeFehler("the plug-in registers no processing-information service");
    return kStatusFehler;
  }
  std::string fehler;
  // A new one, the host's to delete.
  tavo::host::EigenerService service(
      plugin.erzeugeService(erweiterung->getServiceFactoryName(), &fehler));
  if (service == nullptr) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  // Points into the object `service` owns, so it must not outlive it.
  const auto* info =
      dynamic_cast<const tavo::tavoplugin::iface::IVerarbeitungsinformationsservice*>(
          service.get());
  if (info == nullptr) {
    meldeFehler("'" + erweiterung->getServiceFactoryName() +
                "' gave no processing-information service");
    return kStatusFehler;
  }
  const std::string& name = o.name;
  std::string wert;
  // The argument is UTF-8, while the plug-in works with ISO 8859-15 texts.
  if (!info->getAttribute(tavo::host::utf8ToLatin9(name), wert)) {
    // The service cannot list its attributes: the names a host asks for
    // that have a value here.
    std::vector<std::string> namen;
    // Asks for each known name in turn and keeps those that answer. The suggestion is then drawn
    // from these alone, so it cannot name an attribute that would fail as well.
    for (const char* n : kBekannteAttribute) {
      std::string w;
      if (info->getAttribute(n, w)) namen.push_back(n);
    }
    std::string liste;
    // The separator is empty for the first name: two hits give "isBetaVersion, validateXmlFull".
    for (const std::string& n : namen) liste += (liste.empty() ? "" : ", ") + n;
    meldeFehler("the attribute '" + nameFuerAnzeige(name) + "' has no value" +
                getVorschlag(name, namen) +
                (liste.empty() ? std::string() : "; attributes with a value: " + liste));
    return kStatusBefunde;
  }
  // Turns the ISO 8859-15 value into UTF-8 with control characters as \xNN, so that a value cannot
  // steer the terminal.
  schreibeAus(fuerAnzeige(wert) + "\n");
  // The value may still sit in the buffer; status 0 is given only after the flush has succeeded.
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

BefehlEintrag attributeBefehl() {
  return Befehl<AttributOptionen>("attribute", "NAME",
                                  "Prints the value of a processing-information attribute; exit "
                                  "status 1 when the\nattribute has no value.\n")
      .zweck("print a processing-information attribute")
      .positionen(1, 1,
                  [](AttributOptionen& o, const std::vector<std::string>& p, std::string*) {
                    // p[0] exists because positionen(1, 1) lets exactly one argument through.
                    o.name = p[0];
                    return true;
                  })
      .beispiele(
          "  tavo attribute isBetaVersion\n"
          "  tavo attribute allowNonAuthenticatedTransmission\n")
      .laufMitPlugin(befehlAttribute);
}

}  // namespace cli
}  // namespace tavo
