#include "plugin_zugang.h"

#include <gtest/gtest.h>

#include <string>

#include "tavo/testing/umgebung.h"

namespace tavo {
namespace cli {
namespace {

using tavo::testhilfe::Umgebung;

TEST(PluginZugangTest, SearchPathsInOrder) {
  {
    Umgebung umgebung("TAVO_PLUGIN", "/anders/libx.so");
    const auto pfade = pluginPfade("/opt/tavo/bin/tavo");
    ASSERT_EQ(5u, pfade.size());
    auto it = pfade.begin();
    EXPECT_EQ("/anders/libx.so", *it++);
    EXPECT_EQ("/opt/tavo/bin/libplausa.so", *it++);
    EXPECT_EQ("/opt/tavo/bin/../lib/libplausa.so", *it++);
    // Beside the host library, then (for the build tree's host library) the
    // build tree's plug-in.
    EXPECT_EQ(std::string(TAVO_HOST_BAUVERZEICHNIS) + "/libplausa.so", *it++);
    EXPECT_EQ(std::string(TAVO_PLUGIN_BAUVERZEICHNIS) + "/libplausa.so", *it);
  }
  {
    Umgebung umgebung("TAVO_PLUGIN", "");  // empty counts as unset
    const auto pfade = pluginPfade("/tavo");
    ASSERT_EQ(4u, pfade.size());
    EXPECT_EQ("/libplausa.so", pfade.front());
  }
  {
    // A program found through PATH: its directory comes from the process.
    Umgebung umgebung("TAVO_PLUGIN", nullptr);
    const auto pfade = pluginPfade("tavo");
    ASSERT_EQ(4u, pfade.size());
    EXPECT_EQ('/', pfade.front().front());
  }
}

}  // namespace
}  // namespace cli
}  // namespace tavo
