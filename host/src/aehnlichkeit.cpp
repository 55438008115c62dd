/*
 * Picks the candidate closest to a given text by edit distance, or returns an empty string when
 * none is near enough.
 */
#include "tavo/aehnlichkeit.h"

#include <algorithm>

namespace tavo {
namespace host {
namespace {

// Edit distance, with two neighbours swapped counting as one slip.
std::size_t abstand(const std::string& a, const std::string& b) {
  const std::size_t n = b.size() + 1;
  // Three rows suffice: zwei for i - 2, needed by the swapped neighbours, vorher for i - 1 and
  // jetzt for i.
  std::vector<std::size_t> zwei(n), vorher(n), jetzt(n);
  for (std::size_t j = 0; j < n; ++j) vorher[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    jetzt[0] = i;
    for (std::size_t j = 1; j < n; ++j) {
      jetzt[j] = std::min(
          {vorher[j] + 1, jetzt[j - 1] + 1, vorher[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        jetzt[j] = std::min(jetzt[j], zwei[j - 2] + 1);
      }
    }
    zwei.swap(vorher);
    vorher.swap(jetzt);
  }
  // The last swap put the finished row here; for an empty a it still holds b's length.
  return vorher[n - 1];
}

}  // namespace

std::string findeAehnlichsten(const std::string& eingabe,
                              const std::vector<std::string>& kandidaten) {
  // Never more slips than the candidate has letters.
  const std::size_t erlaubt = std::max<std::size_t>(1, eingabe.size() / 3);
  std::string bester;
  std::size_t besterAbstand = erlaubt + 1;
  for (const std::string& k : kandidaten) {
    const std::size_t d = abstand(eingabe, k);
    // Strictly smaller keeps the first of equals. "x" against "y" costs 1, not below the length 1,
    // so it is refused.
    if (d < besterAbstand && d < k.size()) {
      bester = k;
      besterAbstand = d;
    }
  }
  return bester;
}

}  // namespace host
}  // namespace tavo
