// Load test of tavo serve on loopback: C connections send N validate
// requests in all (alternately a typical return and one with a decimal
// comma in Kz 83), every answer is checked, then the program stops. Reports
// requests per second, latency percentiles and the server's resident memory
// after a warm-up and at the end.
//
//   serve_last [--requests N] [--connections C] [--plugin PATH]
//
// The server runs in this process, as `tavo serve` runs it, on 127.0.0.1
// with a free port. Exit status 0 when every request got its right answer.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "serve/formular_api.h"
#include "serve/server.h"
#include "tavo/fall_leser.h"
#include "tavo/plugin_loader.h"

namespace {

using Uhr = std::chrono::steady_clock;

const char kTypisch[] =
    R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",)"
    R"("fields":[{"name":"09","value":"12345"},{"name":"35","value":"1000"},)"
    R"({"name":"36","value":"190.00"},{"name":"83","value":"190.00"}]})";
const char kKomma[] =
    R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",)"
    R"("fields":[{"name":"09","value":"12345"},{"name":"35","value":"1000"},)"
    R"({"name":"36","value":"190.00"},{"name":"83","value":"1900,00"}]})";

long getRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string zeile;
  while (std::getline(status, zeile)) {
    if (zeile.compare(0, 6, "VmRSS:") == 0) return std::atol(zeile.c_str() + 6);
  }
  return -1;
}

struct Ergebnis {
  std::vector<double> latenzenMs;
  long fehler = 0;
  std::string ersterFehler;
};

// Sends requests number `von`, `von + schritt`, ... below `bis` on one
// keep-alive connection.
void arbeite(int port, const std::string& token, long von, long bis, long schritt,
             Ergebnis* ergebnis) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  const httplib::Headers kopf = {{"Origin", "http://127.0.0.1:" + std::to_string(port)},
                                 {"X-Tavo-Token", token}};
  for (long i = von; i < bis; i += schritt) {
    const bool komma = i % 2 == 1;
    const Uhr::time_point start = Uhr::now();
    auto r = client.Post("/api/validate", kopf, komma ? kKomma : kTypisch, "application/json");
    ergebnis->latenzenMs.push_back(
        std::chrono::duration<double, std::milli>(Uhr::now() - start).count());
    // The right answer for each request: a lost, mixed-up or failed one counts.
    const bool richtig =
        r && r->status == 200 &&
        (komma ? r->body.find("\"result\":1") != std::string::npos &&
                     r->body.find("Kennzahl_Dezimalpunkt_fehlt") != std::string::npos
               : r->body.find("\"result\":0,\"findings\":[]") != std::string::npos);
    if (!richtig) {
      if (ergebnis->fehler++ == 0) {
        ergebnis->ersterFehler = r ? std::to_string(r->status) + " " + r->body.substr(0, 200)
                                   : "no answer: " + httplib::to_string(r.error());
      }
    }
  }
}

double perzentil(std::vector<double>& werte, double p) {
  if (werte.empty()) return 0;
  const std::size_t i = std::min(werte.size() - 1, static_cast<std::size_t>(p * werte.size()));
  std::nth_element(werte.begin(), werte.begin() + static_cast<long>(i), werte.end());
  return werte[i];
}

}  // namespace

int main(int argc, char** argv) {
  long anfragen = 20000;
  long verbindungen = 16;
  std::string plugin = PLAUSA_BENCH_PLUGIN;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--requests") {
      anfragen = std::atol(argv[i + 1]);
    } else if (name == "--connections") {
      verbindungen = std::atol(argv[i + 1]);
    } else if (name == "--plugin") {
      plugin = argv[i + 1];
    } else {
      std::fprintf(stderr, "serve_last: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (anfragen < 1 || anfragen > 10000000 || verbindungen < 1 || verbindungen > 256) {
    std::fprintf(stderr, "serve_last: --requests 1..10000000, --connections 1..256\n");
    return 2;
  }

  tavo::host::FallLeser::initialisiere();
  tavo::sitzung::Sitzung sitzung;
  std::string fehler;
  if (!sitzung.lade(plugin, &fehler)) {
    std::fprintf(stderr, "serve_last: %s\n", fehler.c_str());
    return 2;
  }
  const tavo::serve::FormularApi api(sitzung);
  tavo::serve::Server server(api);
  if (!server.starte(0, &fehler)) {
    std::fprintf(stderr, "serve_last: %s\n", fehler.c_str());
    return 2;
  }

  // Warm-up: a tenth of the requests (at least one per connection) before
  // memory is read for the first time.
  const long aufwaermen = std::max(verbindungen, anfragen / 10);
  const auto lauf = [&](long anzahl, std::vector<Ergebnis>* ergebnisse) {
    ergebnisse->assign(static_cast<std::size_t>(verbindungen), Ergebnis());
    std::vector<std::thread> threads;
    for (long t = 0; t < verbindungen; ++t) {
      threads.emplace_back(arbeite, server.getPort(), server.getToken(), t, anzahl, verbindungen,
                           &(*ergebnisse)[static_cast<std::size_t>(t)]);
    }
    for (std::thread& t : threads) t.join();
  };
  std::vector<Ergebnis> ergebnisse;
  lauf(aufwaermen, &ergebnisse);
  const long rssVorher = getRssKiB();
  const Uhr::time_point start = Uhr::now();
  lauf(anfragen, &ergebnisse);
  const double sekunden = std::chrono::duration<double>(Uhr::now() - start).count();
  const long rssNachher = getRssKiB();
  server.stoppe();
  server.warte();

  std::vector<double> alle;
  long fehlerAnzahl = 0;
  long beantwortet = 0;
  std::string ersterFehler;
  for (Ergebnis& e : ergebnisse) {
    alle.insert(alle.end(), e.latenzenMs.begin(), e.latenzenMs.end());
    beantwortet += static_cast<long>(e.latenzenMs.size());
    if (e.fehler > 0 && ersterFehler.empty()) ersterFehler = e.ersterFehler;
    fehlerAnzahl += e.fehler;
  }
  std::printf("serve_last: %ld validate requests on %ld connections in %.2f s\n", anfragen,
              verbindungen, sekunden);
  std::printf("  %.0f requests/s; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              static_cast<double>(anfragen) / sekunden, perzentil(alle, 0.50),
              perzentil(alle, 0.99), perzentil(alle, 1.0));
  std::printf("  answers %ld of %ld, wrong or failed %ld\n", beantwortet, anfragen, fehlerAnzahl);
  std::printf("  resident memory after warm-up %ld KiB, at the end %ld KiB (%+ld KiB)\n", rssVorher,
              rssNachher, rssNachher - rssVorher);
  if (fehlerAnzahl > 0) std::printf("  first failure: %s\n", ersterFehler.c_str());
  return fehlerAnzahl == 0 && beantwortet == anfragen ? 0 : 1;
}
