/*
 * Checks the trace lines by capturing what the logger receives for chosen categories. The scoped
 * cases put the tracer in an inner block or try block, so its destructor has run before the
 * captured texts are compared. The last case drives the static writers with a held logger instead.
 */
#include "frame/ablaufverfolgung.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tavo/logger.h"
#include "tavo/testing/log_mitschnitt.h"

namespace tavo {
namespace pluginbasis {
namespace intern {
namespace {

using tavo::tools::LogMitschnitt;
using Texte = std::vector<std::string>;

constexpr char kKategorie[] = "plausa.test.ablauf";

TEST(AblaufverfolgungTest, WritesEntryAndExitLinesAtLevelOne) {
  // The capture must exist before the tracer, which fetches its logger during construction.
  LogMitschnitt mitschnitt({kKategorie});
  { Ablaufverfolgung spur(kKategorie, "PlausaPlugin::f"); }
  EXPECT_EQ((Texte{"Einstieg >>PlausaPlugin::f<< {{", "}} Ausstieg >>PlausaPlugin::f<<"}),
            mitschnitt.texte());
  for (const auto& zeile : mitschnitt.zeilen()) {
    EXPECT_EQ(kKategorie, zeile.kategorie);
    EXPECT_EQ(1, zeile.level);
  }
}

TEST(AblaufverfolgungTest, SilentWithoutLoggerOrBelowItsLevel) {
  // Capturing a different category leaves the tested one without a logger for the first block.
  LogMitschnitt mitschnitt({"andere.kategorie"});
  { Ablaufverfolgung spur(kKategorie, "f"); }    // no logger for the category
  tavo::tools::Logger::setLevel(kKategorie, 2);  // enabled, but not for level 1
  { Ablaufverfolgung spur(kKategorie, "f"); }
  EXPECT_TRUE(mitschnitt.texte().empty());
}

TEST(AblaufverfolgungTest, NoExitLineWhenLeftByException) {
  LogMitschnitt mitschnitt({kKategorie});
  try {
    Ablaufverfolgung spur(kKategorie, "f");
    // Unwinding destroys `spur` while one exception is in flight; 1 > 0 against the count at
    // construction, so only the entry line remains.
    throw std::runtime_error("abbruch");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ((Texte{"Einstieg >>f<< {{"}), mitschnitt.texte());
}

TEST(AblaufverfolgungTest, WritesByHandToAHeldLoggerOnlyWhenEnabled) {
  LogMitschnitt mitschnitt({kKategorie});
  Ablaufverfolgung::schreibeEintritt(nullptr, "f");  // no logger: nothing
  tavo::tools::Logger* logger = tavo::tools::Logger::getInstance(kKategorie);
  Ablaufverfolgung::schreibeEintritt(logger, "f");
  Ablaufverfolgung::schreibeAustritt(logger, "f");
  tavo::tools::Logger::setLevel(kKategorie, 2);  // enabled, but not for level 1
  Ablaufverfolgung::schreibeEintritt(logger, "g");
  // The missing "g" shows that the level is checked on each call, not once per logger.
  EXPECT_EQ((Texte{"Einstieg >>f<< {{", "}} Ausstieg >>f<<"}), mitschnitt.texte());
}

}  // namespace
}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
