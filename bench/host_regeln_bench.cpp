// The host's own rules of 2014-2026 per case, against the plug-in's
// validation of the typical 2011 case (validate/typisch).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_register.h"
#include "bench_umgebung.h"
#include "tavo/regeln/host_regeln.h"

namespace plausa {
namespace bench {

namespace {

// The typical return of 2011 as a return of March 2025, and a return of 2025
// with most lines of the form filled.
const std::vector<BenchFall>& regelFaelle() {
  static const std::vector<BenchFall> faelle = {
      {"typisch2025",
       58,
       "202503",
       2801,
       "2025",
       {{"09", "12345"}, {"35", "1000"}, {"36", "190.00"}, {"83", "190.00"}},
       0,
       0},
      {"voll2025",
       58,
       "202541",
       2801,
       "2025",
       {{"09", "12345"},  {"10", "1"},      {"70", "01.02.2025"}, {"81", "10000"},
        {"86", "2000"},   {"87", "300"},    {"35", "1000"},       {"36", "160.00"},
        {"77", "400"},    {"76", "500"},    {"80", "47.50"},      {"41", "1500"},
        {"44", "300"},    {"49", "200"},    {"43", "700"},        {"48", "900"},
        {"91", "100"},    {"89", "3000"},   {"93", "100"},        {"90", "50"},
        {"95", "200"},    {"98", "32.00"},  {"94", "20000"},      {"96", "3800.00"},
        {"46", "1200"},   {"47", "228.00"}, {"73", "600"},        {"74", "114.00"},
        {"84", "900"},    {"85", "171.00"}, {"42", "2500"},       {"60", "800"},
        {"21", "300"},    {"45", "250"},    {"66", "1234.56"},    {"61", "570.00"},
        {"62", "300.00"}, {"67", "513.00"}, {"63", "10.00"},      {"59", "100.00"},
        {"64", "-20.00"}, {"65", "12.34"},  {"69", "5.66"},       {"39", "500.00"},
        {"50", "1000"},   {"37", "50.00"},  {"83", "3979.94"}},
       0,
       0},
  };
  return faelle;
}

// As validate/: a new case per iteration, built by the host.
void hostRegelnBench(benchmark::State& state, const BenchFall& daten) {
  auto probe = baueFall(daten);
  const tavo::regeln::Pruefung p = tavo::regeln::pruefe(*probe);
  if (!p.befunde.empty()) {
    state.SkipWithError((daten.name + ": " + p.befunde.front().schluessel).c_str());
    return;
  }
  for (auto _ : state) {
    auto fall = baueFall(daten);
    tavo::regeln::Pruefung pruefung = tavo::regeln::pruefe(*fall);
    benchmark::DoNotOptimize(pruefung);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

std::vector<std::string> getHostRegelnNamen() {
  std::vector<std::string> namen;
  for (const BenchFall& daten : regelFaelle()) namen.push_back(daten.name);
  return namen;
}

void registriereHostRegeln() {
  for (const BenchFall& daten : regelFaelle()) {
    benchmark::RegisterBenchmark((std::string(kHostRegelnPraefix) + daten.name).c_str(),
                                 [&daten](benchmark::State& s) { hostRegelnBench(s, daten); })
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace bench
}  // namespace plausa
