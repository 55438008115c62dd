// validate through the C interface (tavo_c.h) as a C program calls it: a
// case made and filled with UTF-8 values, validated, its result read and
// both ended; beside validate/ through the C++ host, the overhead per case.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_register.h"
#include "bench_umgebung.h"
#include "tavo/zeichensatz.h"
#include "tavo_c.h"

namespace plausa {
namespace bench {

namespace {

// The plug-in opened once through the C interface, beside the C++ loader.
tavo_plugin* cPlugin() {
  static tavo_plugin* const plugin = [] {
    tavo_plugin* p = nullptr;
    return tavo_open(pluginPfad().c_str(), &p) == TAVO_OK ? p : nullptr;
  }();
  return plugin;
}

void capiValidateBench(benchmark::State& state, const BenchFall& daten) {
  tavo_plugin* plugin = cPlugin();
  if (plugin == nullptr) {
    state.SkipWithError(tavo_last_error());
    return;
  }
  // What the caller holds: UTF-8 texts.
  const std::string zeitraum = daten.zeitraum;
  const std::string finanzamt = std::to_string(daten.finanzamt);
  const std::string version = tavo::host::latin9ToUtf8(daten.version);
  std::vector<std::pair<std::string, std::string>> felder;
  for (const BenchFeld& f : daten.felder) {
    felder.emplace_back(tavo::host::latin9ToUtf8(f.name), tavo::host::latin9ToUtf8(f.wert));
  }
  std::size_t befunde = 0;
  for (auto _ : state) {
    tavo_case* fall = nullptr;
    tavo_result* ergebnis = nullptr;
    tavo_result_info info{};
    tavo_case_new(daten.unterfallart, zeitraum.c_str(), finanzamt.c_str(), version.c_str(), &fall);
    for (const auto& f : felder)
      tavo_case_set_field(fall, f.first.c_str(), 0, 1, 1, f.second.c_str());
    if (tavo_validate(plugin, fall, &ergebnis) != TAVO_OK) {
      state.SkipWithError(tavo_last_error());
      tavo_case_free(fall);
      break;
    }
    tavo_result_get_info(ergebnis, &info);
    befunde = info.finding_count;
    benchmark::DoNotOptimize(info);
    tavo_result_free(ergebnis);
    tavo_case_free(fall);
  }
  if (befunde != daten.erwarteteBefunde) {
    state.SkipWithError((daten.name + ": " + std::to_string(befunde) + " findings, expected " +
                         std::to_string(daten.erwarteteBefunde))
                            .c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void registriereCApi(int kerne) {
  for (const BenchFall& daten : benchFaelle()) {
    benchmark::RegisterBenchmark((std::string(kCApiPraefix) + daten.name).c_str(),
                                 [&daten](benchmark::State& s) { capiValidateBench(s, daten); })
        ->Unit(benchmark::kMicrosecond);
  }
  if (kerne <= 1) return;
  // One shared plug-in handle, a case and result per thread.
  for (const BenchFall& daten : benchFaelle()) {
    benchmark::RegisterBenchmark((std::string(kCApiParallelPraefix) + daten.name).c_str(),
                                 [&daten](benchmark::State& s) { capiValidateBench(s, daten); })
        ->Threads(kerne)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

void schliesseCApi() {
  if (cPlugin() != nullptr) tavo_close(cPlugin());
}

}  // namespace bench
}  // namespace plausa
