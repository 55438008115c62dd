#ifndef TAVO_TOOLS_SERVE_SEITE_H_
#define TAVO_TOOLS_SERVE_SEITE_H_

#include <cstddef>
#include <string>

namespace tavo {
namespace serve {

// One file of the form page, compiled into the program from
// tools/tavo/serve/seite/ so that the page works offline and nothing is read
// from the file system at run time.
struct SeitenDatei {
  const char* pfad;  // "/index.html"
  const char* typ;   // the Content-Type
  const unsigned char* daten;
  std::size_t laenge;
};

// The files, ended by an entry whose path is null.
extern const SeitenDatei kSeitenDateien[];

// The file served under `pfad`, or null.
inline const SeitenDatei* findeSeitenDatei(const std::string& pfad) {
  for (const SeitenDatei* d = kSeitenDateien; d->pfad != nullptr; ++d) {
    if (pfad == d->pfad) return d;
  }
  return nullptr;
}

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_SEITE_H_
