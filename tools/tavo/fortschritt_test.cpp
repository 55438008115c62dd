/*
 * Compares the exact bytes that the progress line writes, carriage returns and blanks included,
 * using a temporary file in place of the terminal. The objects live in inner blocks, so the
 * clearing done by their destructors is already in the file when it is read.
 */
#include "fortschritt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace tavo {
namespace cli {
namespace {

// Flushing and rewinding are needed to switch the stream from writing to reading.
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
    aus.melde(5, "a.xml");
    Fortschritt spaet(true, ziel, std::chrono::hours(1));
    spaet.melde(5, "a.xml");
  }
  EXPECT_EQ("", inhalt(ziel));

  {
    Fortschritt an(true, ziel, std::chrono::milliseconds(0));
    an.melde(12, "a.xml", 400);
    an.melde(13, "a.xml");  // too soon after the last drawing
    an.loesche();
    an.loesche();
    an.melde(14, "a.xml");  // still too soon: the line stays away
  }
  const std::string zeile = "tavo: 12 of 400 cases validated, in a.xml";
  // One drawing and one clearing are all that is written: the second loesche and the destructor
  // find nothing shown.
  EXPECT_EQ("\r" + zeile + "\r" + std::string(zeile.size(), ' ') + "\r", inhalt(ziel));
  std::fclose(ziel);
}

TEST(FortschrittTest, AnEstimatedTotalSaysAboutAndGivesWayToTheCount) {
  const struct {
    long anzahl;
    long gesamt;
    bool ungefaehr;
    const char* zeile;
  } kFaelle[] = {
      {12, 400, true, "tavo: 12 of about 400 cases validated, in a.xml"},
      {12, 400, false, "tavo: 12 of 400 cases validated, in a.xml"},
      {500, 400, true, "tavo: 500 cases validated, in a.xml"},  // the estimate fell short
      {5, -1, true, "tavo: 5 cases validated, in a.xml"},
  };
  for (const auto& f : kFaelle) {
    std::FILE* ziel = std::tmpfile();
    ASSERT_NE(nullptr, ziel);
    {
      Fortschritt an(true, ziel, std::chrono::milliseconds(0));
      an.melde(f.anzahl, "a.xml", f.gesamt, f.ungefaehr);
    }
    // The closing carriage return comes from the destructor's clearing and proves that the line
    // ends there.
    EXPECT_EQ(0u, inhalt(ziel).find(std::string("\r") + f.zeile + "\r")) << inhalt(ziel);
    std::fclose(ziel);
  }
}

TEST(FortschrittTest, ShortensALongNameAtItsStartAndEscapesIt) {
  std::FILE* ziel = std::tmpfile();
  ASSERT_NE(nullptr, ziel);
  {
    Fortschritt an(true, ziel, std::chrono::milliseconds(0));
    an.melde(7, std::string(100, 'd') + "/e\x1b[31mx.xml");
  }
  const std::string text = inhalt(ziel);
  // Takes the text between the first two carriage returns. Unshortened it has 143 characters, 28
  // before the name and 115 in the escaped name. Dropping 68 and adding 3 dots leaves 78.
  const std::string zeile = text.substr(1, text.find('\r', 1) - 1);
  EXPECT_EQ(78u, zeile.size()) << zeile;
  EXPECT_EQ(0u, zeile.find("tavo: 7 cases validated, in ...ddd")) << zeile;
  EXPECT_NE(std::string::npos, zeile.find("/e\\x1B[31mx.xml")) << zeile;
  std::fclose(ziel);
}

}  // namespace
}  // namespace cli
}  // namespace tavo
