// tavo validate --format json on a generated file of typical cases, and
// tavo print on a smaller one, run as a child process: wall time, cases per
// second and the child's peak resident set from wait4.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_register.h"
#include "bench_umgebung.h"

// POSIX leaves this declaration to the program. It is passed on so that the child gets this
// process's environment.
extern char** environ;

namespace plausa {
namespace bench {

namespace {

// All paths lie below verzeichnis. bereiteVor fills them in, the benchmarks read them, and
// raeumeTavoAuf deletes what they name.
struct Arbeitsplatz {
  std::string verzeichnis;  // empty until made
  std::string faelle;       // the case file
  std::string druckFaelle;  // the smaller case file of the print benchmarks
  std::string pdf;          // the document of all of them
  std::string pdfOrdner;    // the folder of one document per case
  std::string ausgabe;      // standard output of the child
  std::string fehler;       // standard error of the child
};

Arbeitsplatz& arbeitsplatz() {
  static Arbeitsplatz a;
  return a;
}

// The typical case written `anzahl` times into one file.
bool schreibeFaelle(const std::string& pfad, long anzahl, std::string* fehler) {
  const BenchFall& typisch = benchFaelle().front();
  std::string fall = "  <Steuerfall unterfallart=\"" + std::to_string(typisch.unterfallart) +
                     "\" zeitraum=\"" + typisch.zeitraum + "\" finanzamt=\"" +
                     std::to_string(typisch.finanzamt) + "\" version=\"" + typisch.version +
                     "\">\n";
  // Names and values go into the XML unescaped. That holds for the typical case, whose texts are
  // digits and points; a first case with markup characters would need escaping here.
  for (const BenchFeld& f : typisch.felder) {
    fall += "    <Feld name=\"" + f.name + "\">" + f.wert + "</Feld>\n";
  }
  fall += "  </Steuerfall>\n";

  std::ofstream datei(pfad, std::ios::binary);
  datei << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Steuerfaelle>\n";
  for (long i = 0; i < anzahl; ++i) datei << fall;
  datei << "</Steuerfaelle>\n";
  // Closing before the check writes out the buffer, so a full disk that shows only at the last
  // write is still reported.
  datei.close();
  if (!datei) {
    *fehler = "cannot write " + pfad;
    return false;
  }
  return true;
}

// Makes the working directory and the case file on first use.
const Arbeitsplatz* bereiteVor(std::string* fehler) {
  Arbeitsplatz& a = arbeitsplatz();
  if (!a.verzeichnis.empty()) return &a;
  const char* tmp = std::getenv("TMPDIR");
  std::string muster =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plausa_bench_XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so it needs a writable copy that ends in a null
  // character.
  std::vector<char> puffer(muster.begin(), muster.end());
  puffer.push_back('\0');
  if (mkdtemp(puffer.data()) == nullptr) {
    *fehler = "cannot make a directory from " + muster + ": " + std::strerror(errno);
    return nullptr;
  }
  a.verzeichnis = puffer.data();
  a.faelle = a.verzeichnis + "/faelle.xml";
  a.ausgabe = a.verzeichnis + "/ausgabe.jsonl";
  a.fehler = a.verzeichnis + "/fehler.txt";
  a.druckFaelle = a.verzeichnis + "/druck_faelle.xml";
  a.pdf = a.verzeichnis + "/alle.pdf";
  // The slash at the end is needed: druckBench and raeumeTavoAuf append file names directly to
  // this path.
  a.pdfOrdner = a.verzeichnis + "/pdf/";
  if (!schreibeFaelle(a.faelle, kTavoFaelle, fehler) ||
      !schreibeFaelle(a.druckFaelle, kDruckFaelle, fehler)) {
    return nullptr;
  }
  if (mkdir(a.pdfOrdner.c_str(), 0755) != 0) {
    *fehler = "cannot make " + a.pdfOrdner + ": " + std::strerror(errno);
    return nullptr;
  }
  return &a;
}

struct Kindlauf {
  int status = -1;  // exit status; -1 when the child did not exit normally
  double sekunden = 0;
  long spitzenRssKiB = 0;
};

// Runs `argumente` (the program first) with standard output and standard
// error going to the given files, and waits for it.
bool starte(const std::vector<std::string>& argumente, const std::string& ausgabe,
            const std::string& fehlerDatei, Kindlauf* lauf, std::string* fehler) {
  // The pointers lead into the strings of argumente, which must stay unchanged until the child is
  // started. The null pointer ends the list.
  std::vector<char*> argv;
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_addopen(&aktionen, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // O_TRUNC empties the file for each run, so zaehleZeilen never counts lines of an earlier child.
  posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, ausgabe.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, fehlerDatei.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // Taken before the spawn, so the measured time includes starting the program and loading its
  // plug-in.
  const auto anfang = std::chrono::steady_clock::now();
  pid_t kind = 0;
  // posix_spawn returns the error number itself and does not report through errno. It takes
  // argv[0] as a path and does not search PATH.
  const int fehlerNummer = posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  if (fehlerNummer != 0) {
    *fehler = "cannot start " + argumente[0] + ": " + std::strerror(fehlerNummer);
    return false;
  }
  int status = 0;
  struct rusage nutzung;
  std::memset(&nutzung, 0, sizeof nutzung);
  pid_t beendet;
  // A signal can interrupt the wait, which is then repeated. wait4 gives the usage of this one
  // child, whereas RUSAGE_CHILDREN would give the largest peak of all children so far.
  do {
    beendet = wait4(kind, &status, 0, &nutzung);
  } while (beendet < 0 && errno == EINTR);
  const auto ende = std::chrono::steady_clock::now();
  if (beendet != kind) {
    *fehler = std::string("wait4 failed: ") + std::strerror(errno);
    return false;
  }
  // A child ended by a signal gives -1, so the callers' test for a status other than 0 catches it
  // too.
  lauf->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  lauf->sekunden = std::chrono::duration<double>(ende - anfang).count();
  lauf->spitzenRssKiB = nutzung.ru_maxrss;  // KiB on Linux
  return true;
}

// Counts newline characters, so a last line without one does not count: "a\nb" gives 1. A file
// that cannot be opened gives 0.
long zaehleZeilen(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  long zeilen = 0;
  char puffer[1 << 16];
  // The last, partly filled block makes read fail but leaves gcount above 0, so it is still
  // counted. 70000 bytes are handled as 65536 and then 4464.
  while (datei.read(puffer, sizeof puffer) || datei.gcount() > 0) {
    for (std::streamsize i = 0; i < datei.gcount(); ++i) zeilen += puffer[i] == '\n';
  }
  return zeilen;
}

// Gives an empty string when the file is missing or empty.
std::string ersteZeile(const std::string& pfad) {
  std::ifstream datei(pfad);
  std::string zeile;
  std::getline(datei, zeile);
  return zeile;
}

// Runs tavo with `argumente` once per iteration, timing each run by hand;
// `pruefe` checks a run's result (false with a message). Sets the cases per
// second for `faelle` cases a run and the peak resident set; false when a
// run failed.
bool laufeTavo(benchmark::State& state, const Arbeitsplatz& a,
               const std::vector<std::string>& argumente, long faelle,
               const std::function<bool(std::string*)>& pruefe) {
  std::string fehler;
  double sekunden = 0;
  long spitzenRssKiB = 0;
  for (auto _ : state) {
    Kindlauf lauf;
    if (!starte(argumente, a.ausgabe, a.fehler, &lauf, &fehler)) {
      state.SkipWithError(fehler.c_str());
      return false;
    }
    state.SetIterationTime(lauf.sekunden);
    if (lauf.status != 0) {
      fehler =
          "tavo exited with status " + std::to_string(lauf.status) + ": " + ersteZeile(a.fehler);
      state.SkipWithError(fehler.c_str());
      return false;
    }
    if (!pruefe(&fehler)) {
      state.SkipWithError(fehler.c_str());
      return false;
    }
    sekunden += lauf.sekunden;
    if (lauf.spitzenRssKiB > spitzenRssKiB) spitzenRssKiB = lauf.spitzenRssKiB;
  }
  if (sekunden > 0) {
    state.counters[kFaelleProSekunde] =
        static_cast<double>(faelle) * static_cast<double>(state.iterations()) / sekunden;
    state.counters[kSpitzenRss] = static_cast<double>(spitzenRssKiB) / 1024.0;
  }
  return sekunden > 0;
}

void tavoBench(benchmark::State& state, int jobs) {
  std::string fehler;
  const Arbeitsplatz* a = bereiteVor(&fehler);
  if (a == nullptr) {
    state.SkipWithError(fehler.c_str());
    return;
  }
  const std::vector<std::string> argumente = {tavoPfad(), "--plugin",           pluginPfad(),
                                              "validate", "--format",           "json",
                                              "--jobs",   std::to_string(jobs), a->faelle};
  laufeTavo(state, *a, argumente, kTavoFaelle, [a](std::string* meldung) {
    const long zeilen = zaehleZeilen(a->ausgabe);
    if (zeilen == kTavoFaelle) return true;
    *meldung = "tavo wrote " + std::to_string(zeilen) + " lines for " +
               std::to_string(kTavoFaelle) + " cases";
    return false;
  });
}

// Returns -1 when the file cannot be examined.
long dateiGroesse(const std::string& pfad) {
  struct stat info;
  return stat(pfad.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// tavo print of kDruckFaelle typical cases (three pages each), into one
// document or one document per case.
void druckBench(benchmark::State& state, bool jeFall, int jobs) {
  std::string fehler;
  const Arbeitsplatz* a = bereiteVor(&fehler);
  if (a == nullptr) {
    state.SkipWithError(fehler.c_str());
    return;
  }
  const std::string& ziel = jeFall ? a->pdfOrdner : a->pdf;
  const std::vector<std::string> argumente = {tavoPfad(),     "--plugin", pluginPfad(),
                                              "print",        "--jobs",   std::to_string(jobs),
                                              a->druckFaelle, "-o",       ziel};
  if (laufeTavo(state, *a, argumente, kDruckFaelle, [](std::string*) { return true; })) {
    // The size of one case's document (with its fonts), or of the whole.
    const long bytes = dateiGroesse(jeFall ? a->pdfOrdner + "druck_faelle_1.pdf" : a->pdf);
    state.counters[jeFall ? kKiBJeFall : kKiBGesamt] = static_cast<double>(bytes) / 1024.0;
  }
}

}  // namespace

void registriereDruck(int kerne) {
  // One iteration prints all kDruckFaelle cases, so the benchmark is held to a single one.
  benchmark::RegisterBenchmark((std::string(kDruckPraefix) + "one_pdf/jobs:1").c_str(),
                               [](benchmark::State& s) { druckBench(s, false, 1); })
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  std::vector<int> jobsListe = {1};
  // With one processor the list stays at 1, which avoids registering the same name twice; with
  // eight it is 1 and 8.
  if (kerne > 1) jobsListe.push_back(kerne);
  for (const int jobs : jobsListe) {
    benchmark::RegisterBenchmark(
        (std::string(kDruckPraefix) + "pdf_per_case/jobs:" + std::to_string(jobs)).c_str(),
        [jobs](benchmark::State& s) { druckBench(s, true, jobs); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

// The names made here are the ones the summary looks up, so the number after the prefix must stay
// the plain job count.
void registriereTavo(int kerne) {
  std::vector<int> jobsListe = {1};
  if (kerne > 1) jobsListe.push_back(kerne);
  for (const int jobs : jobsListe) {
    benchmark::RegisterBenchmark((std::string(kTavoPraefix) + std::to_string(jobs)).c_str(),
                                 [jobs](benchmark::State& s) { tavoBench(s, jobs); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

// Does nothing when no benchmark made the directory. Results of the removals are ignored, since a
// filtered run may have left some files unwritten.
void raeumeTavoAuf() {
  Arbeitsplatz& a = arbeitsplatz();
  if (a.verzeichnis.empty()) return;
  for (const std::string* pfad : {&a.faelle, &a.ausgabe, &a.fehler, &a.druckFaelle, &a.pdf}) {
    std::remove(pfad->c_str());
  }
  // rmdir removes only empty folders, so the documents go first, numbered from 1 to kDruckFaelle
  // after the case file's name. The inner folder then goes before the outer one.
  for (long i = 1; i <= kDruckFaelle; ++i) {
    std::remove((a.pdfOrdner + "druck_faelle_" + std::to_string(i) + ".pdf").c_str());
  }
  rmdir(a.pdfOrdner.c_str());
  rmdir(a.verzeichnis.c_str());
  // Empties verzeichnis, so that a second call returns at once.
  a = Arbeitsplatz();
}

}  // namespace bench
}  // namespace plausa
