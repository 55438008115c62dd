#include "fortschritt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace tavo {
namespace cli {
namespace {

std::string inhalt(std::FILE* datei) {
  std::fflush(datei);
  std::rewind(datei);
  std::string text;
  char puffer[256];
  std::size_t n;
  while ((n = std::fread(puffer, 1, sizeof(puffer), datei)) > 0) text.append(puffer, n);
  return text;
}

TEST(FortschrittTest, DrawsOnlyWhenActiveAndLateEnough) {
  std::FILE* ziel = std::tmpfile();
  ASSERT_NE(nullptr, ziel);
  {
    Fortschritt aus(false, ziel, std::chrono::milliseconds(0));
    aus.melde(5);
    Fortschritt spaet(true, ziel, std::chrono::hours(1));
    spaet.melde(5);
  }
  EXPECT_EQ("", inhalt(ziel));

  {
    Fortschritt an(true, ziel, std::chrono::milliseconds(0));
    an.melde(12);
    an.melde(13);  // too soon after the last drawing
    an.loesche();
    an.loesche();
    an.melde(14);  // still too soon: the line stays away
  }
  const std::string zeile = "tavo: 12 cases validated";
  EXPECT_EQ("\r" + zeile + "\r" + std::string(zeile.size(), ' ') + "\r", inhalt(ziel));
  std::fclose(ziel);
}

}  // namespace
}  // namespace cli
}  // namespace tavo
