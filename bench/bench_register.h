#ifndef PLAUSA_BENCH_BENCH_REGISTER_H_
#define PLAUSA_BENCH_BENCH_REGISTER_H_

// The benchmark families of plausa_bench and the names the summary reads.

namespace plausa {
namespace bench {

// Benchmark names: prefix followed by the case name or the field name.
inline constexpr char kBodenPraefix[] = "host_floor/";
inline constexpr char kValidatePraefix[] = "validate/";
inline constexpr char kParallelPraefix[] = "validate_parallel/";
inline constexpr char kMetaPraefix[] = "feldinfo_meta/";
// "tavo_validate/jobs:" followed by the number of jobs.
inline constexpr char kTavoPraefix[] = "tavo_validate/jobs:";

// Counters of the tavo benchmarks.
inline constexpr char kFaelleProSekunde[] = "cases_per_s";
inline constexpr char kSpitzenRss[] = "peak_rss_MiB";

// How many cases the generated file of the tavo benchmarks holds.
inline constexpr long kTavoFaelle = 100000;

// `kerne`: the processors this process may use (tavo::cli::getNutzbareProzessoren).
// validate runs once on one thread and once on `kerne` threads at the same
// time, to show how it scales.
void registriereValidierung(int kerne);
// tavo runs with one job and with `kerne` jobs.
void registriereTavo(int kerne);
// The case file's pre-scan over typical cases and a huge attribute list.
void registriereFallZerleger();
// Removes the generated case file.
void raeumeTavoAuf();

}  // namespace bench
}  // namespace plausa

#endif  // PLAUSA_BENCH_BENCH_REGISTER_H_
