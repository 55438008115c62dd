// The case file's pre-scan over a file held in memory, cut into pieces as a
// reader cuts it: bytes per second, beside memchr for '<' over the same bytes
// as the floor any scan of the markup has.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench_register.h"
#include "tavo/fall_leser.h"

namespace plausa {
namespace bench {

namespace {

// kTavoFaelle cases of the typical shape (fields 09, 35, 36, 83), with the
// line ends given.
std::string typischeDatei(const std::string& nl) {
  const std::string fall =
      "  <Steuerfall unterfallart=\"58\" zeitraum=\"201103\" finanzamt=\"2801\" "
      "version=\"201101\">" +
      nl + "    <Feld name=\"09\">12345</Feld>" + nl + "    <Feld name=\"35\">1000</Feld>" + nl +
      "    <Feld name=\"36\">160.00</Feld>" + nl + "    <Feld name=\"83\">160.00</Feld>" + nl +
      "  </Steuerfall>" + nl;
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nl + "<Steuerfaelle>" + nl;
  text.reserve(text.size() + fall.size() * kTavoFaelle + 32);
  for (long i = 0; i < kTavoFaelle; ++i) text += fall;
  return text + "</Steuerfaelle>" + nl;
}

// A case whose field has a million attributes, between two typical ones.
std::string attributDatei() {
  std::string text = "<Steuerfaelle><Steuerfall/><Steuerfall><Feld";
  for (int i = 0; i < 1000000; ++i) text += " a" + std::to_string(i) + "=\"1\"";
  return text + "/></Steuerfall><Steuerfall/></Steuerfaelle>";
}

void zerlegerBench(benchmark::State& state, const std::string* text) {
  std::size_t faelle = 0;
  for (auto _ : state) {
    std::unique_ptr<tavo::host::FallZerleger> z = tavo::host::FallZerleger::ausText(*text);
    tavo::host::FallStueck stueck;
    faelle = 0;
    while (z->naechstes(&stueck)) faelle += static_cast<std::size_t>(stueck.anzahlFaelle());
    benchmark::DoNotOptimize(faelle);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
  state.counters["cases"] = static_cast<double>(faelle);
}

void memchrBench(benchmark::State& state, const std::string* text) {
  for (auto _ : state) {
    std::size_t spitzen = 0;
    const char* p = text->data();
    const char* e = p + text->size();
    while ((p = static_cast<const char*>(std::memchr(p, '<', e - p))) != nullptr) {
      ++spitzen;
      ++p;
    }
    benchmark::DoNotOptimize(spitzen);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

}  // namespace

void registriereFallZerleger() {
  static const std::string lf = typischeDatei("\n");
  static const std::string crlf = typischeDatei("\r\n");
  static const std::string attribute = attributDatei();
  benchmark::RegisterBenchmark("fall_zerleger/typisch", zerlegerBench, &lf)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fall_zerleger/typisch_crlf", zerlegerBench, &crlf)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fall_zerleger/attribute_1000000", zerlegerBench, &attribute)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("fall_zerleger_floor/memchr", memchrBench, &lf)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
}  // namespace plausa
