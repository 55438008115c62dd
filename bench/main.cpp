// plausa_bench: the benchmarks of the validation road (through the C++ host
// and through the C interface), the field-information service and the tavo
// command line. After the usual table it prints a
// summary of ratios computed from the measurements of this one run, so that
// figures from a shared, noisy machine are compared only with each other.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_register.h"
#include "bench_umgebung.h"
#include "prozessoren.h"

namespace plausa {
namespace bench {

namespace {

// What the summary keeps for one benchmark name; the counters come from the same run as the time.
struct Messung {
  double sekunden = 0;  // real time per iteration; the fastest repetition or the median
  benchmark::UserCounters zaehler;
};

// The console table as usual, and the summary at the end.
class ZusammenfassungsReporter : public benchmark::ConsoleReporter {
 public:
  // `kerne` must be the number the benchmarks were registered with, because Finalize builds the
  // name of the many-job tavo run from it.
  ZusammenfassungsReporter(OutputOptions optionen, int kerne)
      : ConsoleReporter(optionen), kerne_(kerne) {}

  // Prints the runs through the base class, then keeps one measurement per name for Finalize.
  // Repetitions of 12, 10 and 11 us leave the 10 us run.
  void ReportRuns(const std::vector<Run>& laeufe) override {
    ConsoleReporter::ReportRuns(laeufe);
    for (const Run& lauf : laeufe) {
      // With --benchmark_report_aggregates_only only the aggregates come
      // here: then the median stands for the repetitions.
      const bool median = lauf.run_type == Run::RT_Aggregate && lauf.aggregate_name == "median";
      // Other aggregates, such as mean and standard deviation, are dropped, and so are failed
      // runs, whose summary lines are then left out.
      if ((lauf.run_type != Run::RT_Iteration && !median) || lauf.error_occurred ||
          lauf.iterations <= 0) {
        continue;
      }
      // The adjusted time is per iteration in the benchmark's own display unit. Dividing by the
      // multiplier gives seconds: 250 us / 1e6 = 0.00025 s, so benchmarks with different units can
      // be compared.
      const double sekunden =
          lauf.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(lauf.time_unit);
      // The function name lacks suffixes such as /real_time and /threads:N, so threaded benchmarks
      // are found under the name they were registered with.
      const std::string name = lauf.run_name.function_name;
      auto it = messungen_.find(name);
      // A median fills an empty place but does not replace a stored entry, so where single
      // repetitions were reported the fastest one stays.
      if (it == messungen_.end() || (!median && sekunden < it->second.sekunden)) {
        messungen_[name] = Messung{sekunden, lauf.counters};
      }
    }
  }

  // Runs after the last benchmark. A filter on the command line can leave out benchmarks, so each
  // block below skips the lines whose measurements are missing.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::FILE* aus = stdout;
    std::fflush(aus);
    std::fprintf(aus, "\nSummary (ratios of this run):\n");
    for (const BenchFall& fall : benchFaelle()) {
      const Messung* validate = finde(kValidatePraefix + fall.name);
      const Messung* boden = finde(kBodenPraefix + fall.name);
      if (validate == nullptr || boden == nullptr || boden->sekunden <= 0) continue;
      std::fprintf(aus, "  validate/%-12s %9.2f us   host floor %7.2f us   ratio %6.1f\n",
                   fall.name.c_str(), validate->sekunden * 1e6, boden->sekunden * 1e6,
                   validate->sekunden / boden->sekunden);
    }
    // The overhead is a difference of two measurements: 12 us against 10 us gives 2.00 us and
    // ratio 1.200. Noise can make it negative.
    for (const BenchFall& fall : benchFaelle()) {
      const Messung* capi = finde(kCApiPraefix + fall.name);
      const Messung* cpp = finde(kValidatePraefix + fall.name);
      if (capi == nullptr || cpp == nullptr || cpp->sekunden <= 0) continue;
      std::fprintf(aus,
                   "  capi_validate/%-12s %9.2f us   C++ validate %7.2f us   overhead %6.2f us"
                   " per case, ratio %5.3f\n",
                   fall.name.c_str(), capi->sekunden * 1e6, cpp->sekunden * 1e6,
                   (capi->sekunden - cpp->sekunden) * 1e6, capi->sekunden / cpp->sekunden);
    }
    for (const char* praefix : {kValidatePraefix, kCApiPraefix}) {
      // This compares addresses, not text. It works because the loop takes its pointers from these
      // same inline arrays, which have one address in the whole program.
      const std::string parallelPraefix =
          praefix == kValidatePraefix ? kParallelPraefix : kCApiParallelPraefix;
      for (const BenchFall& fall : benchFaelle()) {
        const Messung* einzeln = finde(praefix + fall.name);
        const Messung* parallel = finde(parallelPraefix + fall.name);
        if (einzeln == nullptr || parallel == nullptr) continue;
        // The library derives this rate from the item count a benchmark sets, summed over its
        // threads. 100,000 cases/s alone and 350,000 together give a speed-up of 3.50. Without the
        // counter wert returns 0 and the line is skipped.
        const double eins = wert(*einzeln, "items_per_second");
        const double alle = wert(*parallel, "items_per_second");
        if (eins <= 0) continue;
        std::fprintf(aus, "  %s%-12s on %d threads: %9.0f cases/s, speed-up %5.2f\n", praefix,
                     fall.name.c_str(), kerne_, alle, alle / eins);
      }
    }
    for (const char* feld : {"35", "BERATER_ORT"}) {
      const Messung* meta = finde(std::string(kMetaPraefix) + feld);
      const Messung* boden = finde(std::string(kBodenPraefix) + benchFaelle().front().name);
      if (meta == nullptr) continue;
      std::fprintf(aus, "  getKennzahlMetaInformation %-11s %7.3f us", feld, meta->sekunden * 1e6);
      // The floor is optional here: without it the time stands alone, and the line end is printed
      // separately for both forms.
      if (boden != nullptr && boden->sekunden > 0) {
        std::fprintf(aus, "   ratio to host floor/%s %5.2f", benchFaelle().front().name.c_str(),
                     meta->sekunden / boden->sekunden);
      }
      std::fprintf(aus, "\n");
    }
    // The typical 2011 case is the yardstick for both rule cases, so the ratio of voll2025 sets a
    // full return against a small one.
    const Messung* plugin2011 = finde(kValidatePraefix + benchFaelle().front().name);
    for (const std::string& name : getHostRegelnNamen()) {
      const Messung* regeln = finde(kHostRegelnPraefix + name);
      if (regeln == nullptr || plugin2011 == nullptr || plugin2011->sekunden <= 0) continue;
      std::fprintf(aus, "  host_rules/%-12s %9.2f us   validate/%s %7.2f us   ratio %5.2f\n",
                   name.c_str(), regeln->sekunden * 1e6, benchFaelle().front().name.c_str(),
                   plugin2011->sekunden * 1e6, regeln->sekunden / plugin2011->sekunden);
    }
    const Messung* einJob = finde(kTavoPraefix + std::to_string(1));
    // With one processor both names would be the same, so null avoids a repeated line and a
    // meaningless speed-up.
    const Messung* alleJobs = kerne_ > 1 ? finde(kTavoPraefix + std::to_string(kerne_)) : nullptr;
    for (const Messung* m : {einJob, alleJobs}) {
      if (m == nullptr) continue;
      // The pointer tells which run this is, and with it the job count to print.
      std::fprintf(aus, "  tavo validate --jobs %-3d %8.0f cases/s   peak RSS %7.1f MiB\n",
                   m == einJob ? 1 : kerne_, wert(*m, kFaelleProSekunde), wert(*m, kSpitzenRss));
    }
    if (einJob != nullptr && alleJobs != nullptr && alleJobs->sekunden > 0) {
      std::fprintf(aus, "  tavo speed-up with %d jobs: %.2f\n", kerne_,
                   einJob->sekunden / alleJobs->sekunden);
    }
    const Messung* typisch = finde(kValidatePraefix + benchFaelle().front().name);
    if (einJob != nullptr && typisch != nullptr && typisch->sekunden > 0) {
      // One iteration covers the whole file of kTavoFaelle cases, hence the division: 2 s /
      // 100,000 is 20 us per case, and against 5 us for validate that prints 4.0.
      std::fprintf(aus, "  tavo --jobs 1 per case / validate/%s: %.1f\n",
                   benchFaelle().front().name.c_str(),
                   einJob->sekunden / static_cast<double>(kTavoFaelle) / typisch->sekunden);
    }
    // Both runs use one job, so the ratio shows the cost of separate documents and not of parallel
    // work. 5 s for kDruckFaelle cases is 5.000 ms per case.
    const Messung* einPdf = finde(std::string(kDruckPraefix) + "one_pdf/jobs:1");
    const Messung* jePdf = finde(std::string(kDruckPraefix) + "pdf_per_case/jobs:1");
    if (einPdf != nullptr && jePdf != nullptr && einPdf->sekunden > 0) {
      std::fprintf(aus,
                   "  tavo print --jobs 1, one PDF per case / all in one PDF: %.2f"
                   " (%.3f ms against %.3f ms per case)\n",
                   jePdf->sekunden / einPdf->sekunden, jePdf->sekunden * 1e3 / kDruckFaelle,
                   einPdf->sekunden * 1e3 / kDruckFaelle);
    }
    std::fflush(aus);
  }

 private:
  // The pointer refers into the map and stays valid while Finalize runs, since nothing is inserted
  // or erased there.
  const Messung* finde(const std::string& name) const {
    const auto it = messungen_.find(name);
    return it == messungen_.end() ? nullptr : &it->second;
  }
  // A missing counter reads as 0.0, just like one that is really zero, so callers that divide by
  // the result check it first.
  static double wert(const Messung& m, const char* zaehler) {
    const auto it = m.zaehler.find(zaehler);
    return it == m.zaehler.end() ? 0.0 : static_cast<double>(it->second);
  }

  const int kerne_;
  std::map<std::string, Messung> messungen_;
};

}  // namespace

}  // namespace bench
}  // namespace plausa

int main(int argc, char** argv) {
  using namespace plausa::bench;
  // Initialize takes the library's own flags out of argv; what is left over is unknown and ends
  // the program with status 2.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  std::string fehler;
  // Loading comes before registration, so a plug-in that cannot be loaded ends the program before
  // anything is measured.
  if (!ladePlugin(&fehler)) {
    std::fprintf(stderr, "plausa_bench: cannot load the plug-in %s: %s\n", pluginPfad().c_str(),
                 fehler.c_str());
    return 2;
  }
  // The same count goes to the registrations and to the reporter, which needs it to find and label
  // their results.
  const int kerne = tavo::cli::getNutzbareProzessoren();
  registriereValidierung(kerne);
  registriereCApi(kerne);
  registriereTavo(kerne);
  registriereDruck(kerne);
  registriereFallZerleger();
  registriereHostRegeln();

  // Colour only on a terminal, and not when NO_COLOR is set.
  const bool farbe = isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr;
  ZusammenfassungsReporter reporter(
      farbe ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular,
      kerne);
  // Finalize is called within this, so the summary is printed before the cleanup below starts.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  raeumeTavoAuf();
  // The C interface keeps its handle in a static that is not reset by closing, so none of its
  // benchmarks may run after this.
  schliesseCApi();
  entladePlugin();
  return 0;
}
