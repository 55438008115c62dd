#ifndef TAVO_HOST_FALL_LESER_TESTHILFE_H_
#define TAVO_HOST_FALL_LESER_TESTHILFE_H_

// What the reader's tests share: a reader's entries as one text to compare.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tavo/fall_leser.h"

namespace tavo {
namespace host {

inline std::vector<FallEintrag> liesAlle(std::unique_ptr<FallLeser> leser) {
  std::vector<FallEintrag> eintraege;
  FallEintrag e;
  while (leser->naechster(&e)) eintraege.push_back(std::move(e));
  return eintraege;
}

// Everything a reader delivers of a file, as one text to compare.
inline std::string beschreibe(const std::vector<FallEintrag>& eintraege) {
  std::string text;
  for (const FallEintrag& e : eintraege) {
    text += std::to_string(static_cast<int>(e.art)) + " #" + std::to_string(e.nummer) + " @" +
            std::to_string(e.zeile) + " !" + std::to_string(e.fehlerZeile) + " -" +
            std::to_string(e.nichtGelesen) + " " + e.fehler + "\n";
    if (e.fall == nullptr) continue;
    for (std::size_t i = 0; i < e.fall->getFeldAnzahl(); ++i) {
      const FeldSchluessel& s = e.fall->getFeldSchluessel(i);
      text += "  " + s.name + "/" + std::to_string(s.index) + "/" + std::to_string(s.nr1) + "/" +
              std::to_string(s.nr2) + "=" + e.fall->getFeldWertAn(i) + " @" +
              std::to_string(i < e.feldZeilen.size() ? e.feldZeilen[i] : -1) + "\n";
    }
  }
  return text;
}

// Each piece of `text` read a few cases at a time and in one run: the pairs
// of descriptions (one run, runs of `jeLauf`), to be equal.
inline std::vector<std::pair<std::string, std::string>> liesInLaeufen(const std::string& text,
                                                                      std::size_t stueckBytes,
                                                                      std::size_t jeLauf) {
  std::vector<std::pair<std::string, std::string>> paare;
  std::unique_ptr<FallZerleger> z = FallZerleger::ausText(text, stueckBytes);
  FallStueck stueck;
  while (z->naechstes(&stueck)) {
    std::vector<FallEintrag> einLauf;
    stueck.lese(&einLauf);
    std::vector<FallEintrag> laeufe;
    stueck.leseInLaeufen(jeLauf, [&laeufe](std::vector<FallEintrag>& eintraege) {
      for (FallEintrag& e : eintraege) laeufe.push_back(std::move(e));
    });
    paare.emplace_back(beschreibe(einLauf), beschreibe(laeufe));
  }
  return paare;
}

}  // namespace host
}  // namespace tavo

#endif  // TAVO_HOST_FALL_LESER_TESTHILFE_H_
