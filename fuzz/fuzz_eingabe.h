#ifndef PLAUSA_FUZZ_FUZZ_EINGABE_H_
#define PLAUSA_FUZZ_FUZZ_EINGABE_H_

// Takes a fuzz input apart: fixed-size numbers from the front, texts ended by
// a line feed, and the rest. An exhausted input yields zeros and empty texts,
// so that every byte string is a valid input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plausa {
namespace fuzz {

class FuzzEingabe {
 public:
  FuzzEingabe(const std::uint8_t* daten, std::size_t laenge) : daten_(daten), rest_(laenge) {}

  std::uint8_t byte() {
    if (rest_ == 0) return 0;
    --rest_;
    return *daten_++;
  }
  std::int8_t klein() { return static_cast<std::int8_t>(byte()); }
  std::int16_t mittel() {
    const unsigned hoch = byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((hoch << 8) | byte()));
  }
  std::int32_t gross() {
    std::uint32_t wert = 0;
    for (int i = 0; i < 4; ++i) wert = (wert << 8) | byte();
    return static_cast<std::int32_t>(wert);
  }

  // The bytes up to the next line feed (which is consumed), or the rest.
  std::string zeile() {
    std::string text;
    while (rest_ > 0) {
      const char c = static_cast<char>(byte());
      if (c == '\n') break;
      text.push_back(c);
    }
    return text;
  }

  std::string rest() {
    std::string text(reinterpret_cast<const char*>(daten_), rest_);
    daten_ += rest_;
    rest_ = 0;
    return text;
  }

 private:
  const std::uint8_t* daten_;
  std::size_t rest_;
};

// A broken promise of the code under test: the fuzzer reports the abort as a
// crash and keeps the input.
[[noreturn]] inline void verletzt(const char* was) {
  std::fprintf(stderr, "invariant violated: %s\n", was);
  std::abort();
}

#define PLAUSA_FUZZ_PRUEFE(bedingung) \
  ((bedingung) ? static_cast<void>(0) : ::plausa::fuzz::verletzt(#bedingung))

}  // namespace fuzz
}  // namespace plausa

#endif  // PLAUSA_FUZZ_FUZZ_EINGABE_H_
