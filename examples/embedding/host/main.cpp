// A host of its own for the plausa plug-in: loads libplausa.so with the host
// library's loader, registers it, obtains the validation service through the
// factory that the registration named, and validates one advance return
// twice, as given and with a leading zero in Kennzahl 35. Prints what the
// plug-in reports; exits with 1 when it is not what was expected, 2 when the
// plug-in cannot be used.
//   eigener_host [PATH-OF-libplausa.so]
#include <iostream>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/erweiterung.h"
#include "tavo/feld_schluessel.h"
#include "tavo/iface/service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/plugin_loader.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/steuerfall.h"
#include "tavo/unterfallart.h"

namespace {

// The factory name of the validation service, as the plug-in registered it.
std::string validierungsFactory(const tavo::tavoplugin::TavoPlugin& registrierung) {
  for (const auto& erweiterung : registrierung.getErweiterungen()) {
    const auto* validierung =
        dynamic_cast<const tavo::tavoplugin::TaVoValidierungsServiceErweiterung*>(
            erweiterung.get());
    if (validierung != nullptr) return validierung->getServiceFactoryName();
  }
  return std::string();
}

// Validates an advance return for March 2011 with the given value of
// Kennzahl 35; prints the result and the findings, returns the result.
int validiere(tavo::tavoplugin::iface::IValidierungsService& service, const std::string& kz35,
              PruefErgebnis& ergebnis) {
  tavo::data::anmst::TaVoAnmeldeSteuerFall fall(
      Unterfallart(58), Veranlagungszeitraum("201103", "YYYYZZ"), 2801, "201101", false);
  const struct {
    const char* name;
    std::string wert;
  } kFelder[] = {{"09", "12345"}, {"35", kz35}, {"36", "190.00"}, {"83", "190.00"}};
  for (const auto& feld : kFelder) {
    fall.fuegeFeldHinzu(FeldSchluessel(0, feld.name, 1, 1), feld.wert);
  }
  const int resultat = service.validate(fall, fall.getUnterfallart(), 0, ergebnis, "", nullptr);
  std::cout << "Kennzahl 35 = \"" << kz35 << "\": validate returned " << resultat << ", "
            << ergebnis.getFehler().size() << " finding(s)\n";
  for (const PruefErgebnis::Fehler& befund : ergebnis.getFehler()) {
    // The message text is ISO 8859-15 and printed as it is.
    std::cout << "  " << befund.schluessel << " " << befund.nummerText << " field " << befund.feld
              << ": " << befund.text << "\n";
  }
  return resultat;
}

bool hatBefund(const PruefErgebnis& ergebnis, const std::string& schluessel,
               const std::string& feld) {
  for (const PruefErgebnis::Fehler& befund : ergebnis.getFehler()) {
    if (befund.schluessel == schluessel && befund.feld == feld) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pfad = argc > 1 ? argv[1] : PLAUSA_PLUGIN_PFAD;

  // The loader keeps the library loaded and backs the host's data service,
  // from which the validator takes the field formats; it outlives the service.
  tavo::host::PluginLoader loader;
  std::string fehler;
  if (!loader.laden(pfad, &fehler)) {
    std::cerr << "eigener_host: " << fehler << "\n";
    return 2;
  }
  const tavo::tavoplugin::TavoPluginV1& registrierung = loader.getRegistrierung();
  std::cout << "plug-in " << loader.getPfad() << ", product version "
            << registrierung.getProduktVersion() << ", " << registrierung.getErweiterungen().size()
            << " extensions\n";

  const std::string factory = validierungsFactory(registrierung);
  if (factory.empty()) {
    std::cerr << "eigener_host: the plug-in registered no validation service\n";
    return 2;
  }
  // The validation service belongs to the plug-in; the host never deletes it.
  auto* service = dynamic_cast<tavo::tavoplugin::iface::IValidierungsService*>(
      loader.erzeugeService(factory, &fehler));
  if (service == nullptr) {
    std::cerr << "eigener_host: "
              << (fehler.empty() ? factory + " is no validation service" : fehler) << "\n";
    return 2;
  }

  PruefErgebnis gut;
  const bool gutOk = validiere(*service, "1000", gut) == 0 && !gut.hatFehler();
  PruefErgebnis nullVorne;
  const bool nullVorneOk = validiere(*service, "01000", nullVorne) == 1 &&
                           hatBefund(nullVorne, "Kennzahl_UStVA_Unzulaessige_Fuehrende_Null", "35");
  if (!gutOk || !nullVorneOk) {
    std::cerr << "eigener_host: the plug-in did not answer as expected\n";
    return 1;
  }
  return 0;
}
