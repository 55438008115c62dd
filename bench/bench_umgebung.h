#ifndef PLAUSA_BENCH_BENCH_UMGEBUNG_H_
#define PLAUSA_BENCH_BENCH_UMGEBUNG_H_

// What the benchmarks share: the plug-in loaded and registered the way a host
// does it, the services obtained through the factories the registration named,
// the benchmark cases and the host's own work on a case.

#include <memory>
#include <string>
#include <vector>

#include "tavo/iface/feldinfo_daten_service.h"
#include "tavo/iface/validierungs_service.h"
#include "tavo/plugin_loader.h"
#include "tavo/steuerfall.h"

namespace plausa {
namespace bench {

// Paths of the built plug-in and of the tavo program; the environment
// variables PLAUSA_BENCH_PLUGIN and PLAUSA_BENCH_TAVO override them.
std::string pluginPfad();
std::string tavoPfad();

// Loads the plug-in once; false with a message when that fails. The loader
// lives until entladePlugin.
bool ladePlugin(std::string* fehler);
void entladePlugin();

// The services through the factories named at registration; null before
// ladePlugin succeeded.
tavo::tavoplugin::iface::IValidierungsService* validierungsService();
tavo::tavoplugin::iface::IFeldInfoDatenService* feldInfoService();

struct BenchFeld {
  std::string name;
  std::string wert;
};

// One case as a host receives it, with what validation must answer for it.
struct BenchFall {
  std::string name;  // short name in benchmark names and the summary
  int unterfallart;
  std::string zeitraum;  // YYYYZZ
  long finanzamt;
  std::string version;
  std::vector<BenchFeld> felder;
  int erwartetesErgebnis;  // what validate returns
  std::size_t erwarteteBefunde;
};

// The typical advance return, a full return of 2011 with adviser data in
// Kz 09, and a case with ten findings.
const std::vector<BenchFall>& benchFaelle();

// The host's side: the case built from its data.
std::unique_ptr<tavo::data::anmst::TaVoAnmeldeSteuerFall> baueFall(const BenchFall& daten);

// The host's floor: builds the case and walks and copies its fields once.
// Returns the number of bytes copied, so that nothing is optimised away.
std::size_t hostBoden(const BenchFall& daten);

}  // namespace bench
}  // namespace plausa

#endif  // PLAUSA_BENCH_BENCH_UMGEBUNG_H_
