// validate through the validation service as the host calls it, the host's
// floor for the same cases, and the field-information service's meta
// information.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_register.h"
#include "bench_umgebung.h"
#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/feld_schluessel.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/pruef_ergebnis.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace bench {

namespace {

// Whether the service answers for `fall` what the case is built to give, so
// that the benchmark measures the intended road.
bool pruefeErwartung(const BenchFall& daten, std::string* fehler) {
  auto fall = baueFall(daten);
  PruefErgebnis ergebnis;
  const int rueckgabe = validierungsService()->validate(*fall, fall->getUnterfallart(), 0, ergebnis,
                                                        std::string(), nullptr);
  if (rueckgabe == daten.erwartetesErgebnis &&
      ergebnis.getFehler().size() == daten.erwarteteBefunde) {
    return true;
  }
  *fehler = daten.name + ": validate returned " + std::to_string(rueckgabe) + " with " +
            std::to_string(ergebnis.getFehler().size()) + " findings, expected " +
            std::to_string(daten.erwartetesErgebnis) + " with " +
            std::to_string(daten.erwarteteBefunde);
  return false;
}

void hostBodenBench(benchmark::State& state, const BenchFall& daten) {
  for (auto _ : state) {
    PruefErgebnis ergebnis;
    benchmark::DoNotOptimize(ergebnis);
    benchmark::DoNotOptimize(hostBoden(daten));
  }
}

// The host builds the case, hands it over with a fresh result object and
// keeps the answer; the case changes during validation (the Kz 09 split), so
// every iteration gets a new one.
void validateBench(benchmark::State& state, const BenchFall& daten) {
  std::string fehler;
  if (validierungsService() == nullptr) {
    state.SkipWithError("the plug-in is not loaded");
    return;
  }
  if (!pruefeErwartung(daten, &fehler)) {
    state.SkipWithError(fehler.c_str());
    return;
  }
  tavo::tavoplugin::iface::IValidierungsService* service = validierungsService();
  const std::string kontext;
  for (auto _ : state) {
    auto fall = baueFall(daten);
    PruefErgebnis ergebnis;
    const int rueckgabe =
        service->validate(*fall, fall->getUnterfallart(), 0, ergebnis, kontext, nullptr);
    benchmark::DoNotOptimize(rueckgabe);
  }
  // Summed over the threads of a parallel run: cases per second.
  state.SetItemsProcessed(state.iterations());
}

void metaInformationBench(benchmark::State& state, const std::string& feldName) {
  tavo::tavoplugin::iface::IFeldInfoDatenService* service = feldInfoService();
  if (service == nullptr) {
    state.SkipWithError("the plug-in is not loaded");
    return;
  }
  const Unterfallart unterfallart(58);
  const Veranlagungszeitraum zeitraum(2011, "YYYY");
  const FeldSchluessel schluessel(0, feldName, 1, 1);
  tavo::data::KennzahlMetaInformation info;
  if (!service->getKennzahlMetaInformation(unterfallart, zeitraum, schluessel, info)) {
    state.SkipWithError(("no meta information for " + feldName).c_str());
    return;
  }
  for (auto _ : state) {
    const bool gefunden =
        service->getKennzahlMetaInformation(unterfallart, zeitraum, schluessel, info);
    benchmark::DoNotOptimize(gefunden);
  }
}

}  // namespace

void registriereValidierung(int kerne) {
  for (const BenchFall& daten : benchFaelle()) {
    benchmark::RegisterBenchmark((std::string(kBodenPraefix) + daten.name).c_str(),
                                 [&daten](benchmark::State& s) { hostBodenBench(s, daten); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(kValidatePraefix) + daten.name).c_str(),
                                 [&daten](benchmark::State& s) { validateBench(s, daten); })
        ->Unit(benchmark::kMicrosecond);
  }
  if (kerne > 1) {
    for (const BenchFall& daten : benchFaelle()) {
      benchmark::RegisterBenchmark((std::string(kParallelPraefix) + daten.name).c_str(),
                                   [&daten](benchmark::State& s) { validateBench(s, daten); })
          ->Threads(kerne)
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const char* feldName : {"35", "BERATER_ORT"}) {
    const std::string name = feldName;
    benchmark::RegisterBenchmark((std::string(kMetaPraefix) + name).c_str(),
                                 [name](benchmark::State& s) { metaInformationBench(s, name); })
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace bench
}  // namespace plausa
