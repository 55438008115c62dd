#ifndef PLAUSA_BENCH_BENCH_REGISTER_H_
#define PLAUSA_BENCH_BENCH_REGISTER_H_

// The benchmark families of plausa_bench and the names the summary reads.

#include <string>
#include <vector>

namespace plausa {
namespace bench {

// Benchmark names: prefix followed by the case name or the field name.
inline constexpr char kBodenPraefix[] = "host_floor/";
inline constexpr char kValidatePraefix[] = "validate/";
inline constexpr char kParallelPraefix[] = "validate_parallel/";
inline constexpr char kMetaPraefix[] = "feldinfo_meta/";
inline constexpr char kCApiPraefix[] = "capi_validate/";
inline constexpr char kHostRegelnPraefix[] = "host_rules/";
inline constexpr char kCApiParallelPraefix[] = "capi_validate_parallel/";
// "tavo_validate/jobs:" followed by the number of jobs.
inline constexpr char kTavoPraefix[] = "tavo_validate/jobs:";

// "tavo_print/" followed by one_pdf/jobs:1 or pdf_per_case/jobs:N.
inline constexpr char kDruckPraefix[] = "tavo_print/";
// Counters of the tavo benchmarks.
inline constexpr char kFaelleProSekunde[] = "cases_per_s";
inline constexpr char kSpitzenRss[] = "peak_rss_MiB";
inline constexpr char kKiBJeFall[] = "KiB_per_case";  // one case's document
inline constexpr char kKiBGesamt[] = "KiB_total";     // the document of all cases

// How many cases the generated file of the tavo benchmarks holds.
inline constexpr long kTavoFaelle = 100000;
// And the smaller one of the print benchmarks.
inline constexpr long kDruckFaelle = 1000;

// `kerne`: the processors this process may use (tavo::cli::getNutzbareProzessoren).
// validate runs once on one thread and once on `kerne` threads at the same
// time, to show how it scales.
void registriereValidierung(int kerne);
// validate through the C interface, per case, on one thread and on `kerne`.
void registriereCApi(int kerne);
// Closes the plug-in of the C interface.
void schliesseCApi();
// tavo runs with one job and with `kerne` jobs.
void registriereTavo(int kerne);
// tavo print: 1,000 cases into one document on one job; one document per
// case with one job and with `kerne` jobs.
void registriereDruck(int kerne);
// The case file's pre-scan over typical cases and a huge attribute list.
void registriereFallZerleger();
// The host's own rules of 2014-2026 per case, and the names of their cases.
void registriereHostRegeln();
std::vector<std::string> getHostRegelnNamen();
// Removes the generated case files and documents.
void raeumeTavoAuf();

}  // namespace bench
}  // namespace plausa

#endif  // PLAUSA_BENCH_BENCH_REGISTER_H_
