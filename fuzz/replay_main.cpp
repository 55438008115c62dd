// Runs a fuzz target once on every input file named on the command line (a
// folder stands for the files in it, in name order), for compilers without
// libFuzzer and for checking a corpus in every test run. Exits 1 when no input
// was found; a fault in the target aborts the program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge);

namespace {

bool lies(const std::filesystem::path& pfad, std::vector<std::uint8_t>* inhalt) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) return false;
  inhalt->assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  return !datei.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> dateien;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path pfad(argv[i]);
    std::error_code fehler;
    if (std::filesystem::is_directory(pfad, fehler)) {
      std::vector<std::filesystem::path> inhalt;
      for (const auto& eintrag : std::filesystem::directory_iterator(pfad, fehler)) {
        if (eintrag.is_regular_file(fehler)) inhalt.push_back(eintrag.path());
      }
      std::sort(inhalt.begin(), inhalt.end());
      dateien.insert(dateien.end(), inhalt.begin(), inhalt.end());
    } else {
      dateien.push_back(pfad);
    }
  }
  std::size_t gelaufen = 0;
  for (const auto& pfad : dateien) {
    std::vector<std::uint8_t> inhalt;
    if (!lies(pfad, &inhalt)) {
      std::fprintf(stderr, "%s: cannot read\n", pfad.c_str());
      return 1;
    }
    std::fprintf(stderr, "running %s (%zu bytes)\n", pfad.c_str(), inhalt.size());
    // A heap block of exactly the input's size, so that reading past it is caught
    // (a vector's capacity may be larger).
    std::unique_ptr<std::uint8_t[]> genau(new std::uint8_t[inhalt.size()]);
    std::copy(inhalt.begin(), inhalt.end(), genau.get());
    LLVMFuzzerTestOneInput(genau.get(), inhalt.size());
    ++gelaufen;
  }
  if (gelaufen == 0) {
    std::fprintf(stderr, "no input files given\n");
    return 1;
  }
  std::fprintf(stderr, "%zu inputs ran without a fault\n", gelaufen);
  return 0;
}
