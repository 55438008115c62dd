/*
 * Loads the plug-in into one process-wide record, hands out its two services from there, and
 * supplies the benchmark cases with the code that builds and walks them. ladePlugin fills the
 * record, the two service getters read it, and entladePlugin empties it, so a service pointer
 * fetched earlier must not be used after that. The record is changed without a lock, so loading
 * and unloading belong outside the threaded part of a run. The cases carry the answer expected of
 * validation, which lets a benchmark check the work it times.
 */
#include "bench_umgebung.h"

#include <cstdlib>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/erweiterung.h"
#include "tavo/feld_schluessel.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace bench {

namespace {

using tavo::tavoplugin::iface::IFeldInfoDatenService;
using tavo::tavoplugin::iface::IService;
using tavo::tavoplugin::iface::IValidierungsService;

struct Geladen {
  // Set last by ladePlugin, so a non-null loader marks a complete load.
  std::unique_ptr<tavo::host::PluginLoader> loader;
  // Both service pointers are plain observers: nothing here deletes them, and entladePlugin just
  // nulls them.
  IValidierungsService* validierung = nullptr;
  IFeldInfoDatenService* feldInfo = nullptr;
};

// The record is built on the first call, so it does not depend on the order in which static
// objects of different files are initialised.
Geladen& geladen() {
  static Geladen g;
  return g;
}

// A variable that is set but empty counts as unset and gives `vorgabe`.
std::string ausUmgebung(const char* variable, const char* vorgabe) {
  const char* wert = std::getenv(variable);
  return wert != nullptr && *wert != '\0' ? wert : vorgabe;
}

// The service of the first extension of kind `art`, through its factory.
IService* serviceVon(const tavo::host::PluginLoader& loader, const std::string& art,
                     std::string* fehler) {
  for (const auto& erweiterung : loader.getRegistrierung().getErweiterungen()) {
    if (art != erweiterung->getArt()) continue;
    // An extension of the right kind but another class is passed over and the search goes on.
    const auto* service =
        dynamic_cast<const tavo::tavoplugin::TaVoServiceErweiterung*>(erweiterung.get());
    // The first match decides: if its factory yields null, that is the result and no later
    // extension is tried.
    if (service != nullptr) return loader.erzeugeService(service->getServiceFactoryName(), fehler);
  }
  *fehler = "the plug-in registered no extension of kind " + art;
  return nullptr;
}

}  // namespace

std::string pluginPfad() { return ausUmgebung("PLAUSA_BENCH_PLUGIN", PLAUSA_BENCH_PLUGIN); }

std::string tavoPfad() { return ausUmgebung("PLAUSA_BENCH_TAVO", PLAUSA_BENCH_TAVO); }

// A repeated call after success returns at once; a failed one leaves the loader empty, so the next
// call tries again.
bool ladePlugin(std::string* fehler) {
  Geladen& g = geladen();
  if (g.loader) return true;
  std::unique_ptr<tavo::host::PluginLoader> loader(new tavo::host::PluginLoader());
  if (!loader->laden(pluginPfad(), fehler)) return false;
  // dynamic_cast turns null into null, so a missing service and one with the wrong interface both
  // end in the null check below.
  g.validierung = dynamic_cast<IValidierungsService*>(serviceVon(*loader, "validierung", fehler));
  g.feldInfo = dynamic_cast<IFeldInfoDatenService*>(serviceVon(*loader, "feldinfo", fehler));
  if (g.validierung == nullptr || g.feldInfo == nullptr) {
    // A failed cast writes no message itself. `fehler` should arrive empty, or old text would
    // stand in for this one.
    if (fehler->empty()) *fehler = "the plug-in's services have the wrong interfaces";
    return false;
  }
  // Moving the unique_ptr does not move the loader object itself, so the service pointers taken
  // from it stay usable.
  g.loader = std::move(loader);
  return true;
}

void entladePlugin() {
  Geladen& g = geladen();
  // The pointers go before the loader, so the getters return null instead of pointing into an
  // unloaded plug-in.
  g.validierung = nullptr;
  g.feldInfo = nullptr;
  g.loader.reset();
}

IValidierungsService* validierungsService() { return geladen().validierung; }

IFeldInfoDatenService* feldInfoService() { return geladen().feldInfo; }

// The vector lives until the program ends, and registered benchmarks keep references to its
// elements. The typical case must stay first, because the summary takes front() as its yardstick.
const std::vector<BenchFall>& benchFaelle() {
  static const std::vector<BenchFall> faelle = {
      {"typisch",
       58,
       "201103",
       2801,
       "201101",
       {{"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}},
       0,
       0},
      // Second half-year with Kz 78 and 79, hence version 201102; the adviser
      // data of Kz 09 become four fields of the case.
      {"voll2011",
       58,
       "201109",
       2801,
       "201102",
       {{"09", "12345*Muster*Steuerberater*0301*12345*Firma X"},
        {"10", "1"},
        {"22", "1"},
        {"35", "20000"},
        {"36", "3800.00"},
        {"39", "150.00"},
        {"41", "1500"},
        {"42", "2500"},
        {"43", "700"},
        {"44", "300"},
        {"46", "1200"},
        {"47", "228.00"},
        {"49", "400"},
        {"52", "900"},
        {"53", "171.00"},
        {"59", "120.50"},
        {"61", "80.25"},
        {"62", "45.00"},
        {"63", "12.00"},
        {"64", "33.30"},
        {"66", "250.00"},
        {"67", "19.00"},
        {"69", "5.00"},
        {"73", "600"},
        {"74", "114.00"},
        {"76", "1000"},
        {"80", "190.00"},
        {"78", "500"},
        {"79", "95.00"},
        {"84", "350"},
        {"85", "66.50"},
        {"83", "3412.75"}},
       0,
       0},
      // One finding for each of the ten Kennzahlen after 09 and 83.
      {"zehnBefunde",
       58,
       "201103",
       2801,
       "201101",
       {{"09", "12345"},
        {"83", "190.00"},
        {"41", "+5"},
        {"42", "05"},
        {"43", "12a"},
        {"44", "12345678901234"},
        {"10", "2"},
        {"22", "0"},
        {"39", "-1.00"},
        {"59", "100"},
        {"62", ""},
        {"99", "5"}},
       1,
       10},
  };
  return faelle;
}

// Makes a fresh case that the caller owns. The fields go in with the same 0, 1, 1 beside the name
// that the C interface benchmark passes, so both roads validate the same case.
std::unique_ptr<tavo::data::anmst::TaVoAnmeldeSteuerFall> baueFall(const BenchFall& daten) {
  auto fall = std::make_unique<tavo::data::anmst::TaVoAnmeldeSteuerFall>(
      Unterfallart(daten.unterfallart), Veranlagungszeitraum(daten.zeitraum, "YYYYZZ"),
      daten.finanzamt, daten.version, false);
  for (const BenchFeld& f : daten.felder)
    fall->fuegeFeldHinzu(FeldSchluessel(0, f.name, 1, 1), f.wert);
  return fall;
}

// For "typisch", four fields walked as given make 8 bytes of names and 21 of values, 29 in all.
std::size_t hostBoden(const BenchFall& daten) {
  const auto fall = baueFall(daten);
  std::size_t bytes = 0;
  for (tavo::data::FeldIterator* it = fall->getFeldIterator(); it->istGueltig(); it->weiter()) {
    const std::string name = it->getName();
    const std::string wert = it->getWert();
    bytes += name.size() + wert.size();
  }
  return bytes;
}

}  // namespace bench
}  // namespace plausa
