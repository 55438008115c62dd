#include "tavo/plugin_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tavo/testing/umgebung.h"

namespace tavo {
namespace host {
namespace {

using tavo::testhilfe::Umgebung;
using testing::HasSubstr;

TEST(PluginLoaderTest, MissingFileNamesPathAndLoaderError) {
  PluginLoader loader;
  std::string fehler;
  EXPECT_FALSE(loader.laden("/nicht/vorhanden/libplausa.so", &fehler));
  EXPECT_THAT(fehler, HasSubstr("'/nicht/vorhanden/libplausa.so'"));
  EXPECT_THAT(fehler, HasSubstr("No such file"));
  EXPECT_FALSE(loader.oeffnen("", &fehler));
  EXPECT_THAT(fehler, HasSubstr("empty"));
  // The error pointer is optional: with nullptr the loader must still answer false and write
  // nothing.
  EXPECT_FALSE(loader.oeffnen("/nicht/vorhanden", nullptr));  // no text wanted
}

TEST(PluginLoaderTest, FileThatIsNoLibraryIsRefused) {
  const std::string pfad = testing::TempDir() + "kein_plugin.so";
  std::FILE* datei = std::fopen(pfad.c_str(), "w");
  // An assertion that ends the test, since fputs and fclose below need an open stream.
  ASSERT_NE(nullptr, datei);
  std::fputs("kein ELF\n", datei);
  std::fclose(datei);
  PluginLoader loader;
  std::string fehler;
  EXPECT_FALSE(loader.oeffnen(pfad, &fehler));
  EXPECT_THAT(fehler, HasSubstr("'" + pfad + "'"));
  std::remove(pfad.c_str());
}

TEST(PluginLoaderTest, NothingLoadedIsAnError) {
  PluginLoader loader;
  std::string fehler;
  EXPECT_FALSE(loader.registrieren(&fehler));
  EXPECT_THAT(fehler, HasSubstr("no plug-in is loaded"));
  EXPECT_EQ(nullptr, loader.erzeugeService("f", &fehler));
}

TEST(PluginLoaderTest, MissingSymbolNamesSymbolAndPath) {
  PluginLoader loader;
  std::string fehler;
  // The library itself opens, as it lacks only the one export; the gap shows up in registrieren,
  // not here.
  ASSERT_TRUE(loader.oeffnen(ATTRAPPE_OHNE_INIT, &fehler)) << fehler;
  EXPECT_FALSE(loader.registrieren(&fehler));
  EXPECT_THAT(fehler, HasSubstr("'tavo_plugin_initialize'"));
  EXPECT_THAT(fehler, HasSubstr(std::string("'") + ATTRAPPE_OHNE_INIT + "'"));
  EXPECT_EQ(nullptr, loader.findeSymbol("gibt_es_nicht", &fehler));
  EXPECT_THAT(fehler, HasSubstr("'gibt_es_nicht'"));
  EXPECT_THAT(fehler, HasSubstr("undefined symbol"));  // the loader's own text
}

TEST(PluginLoaderTest, RegistersIntoItsObjectOnEveryCall) {
  PluginLoader loader;
  std::string fehler;
  ASSERT_TRUE(loader.laden(ATTRAPPE, &fehler)) << fehler;
  EXPECT_EQ(ATTRAPPE, loader.getPfad());
  EXPECT_EQ("1, 2, 3, 4", loader.getRegistrierung().getFileVersion());
  ASSERT_EQ(1u, loader.getRegistrierung().getErweiterungen().size());
  // laden has registered once already. A second call runs tavo_plugin_initialize again on the same
  // registration object, and addErweiterung appends to it, so the count goes from 1 to 2 and is
  // not reset.
  ASSERT_TRUE(loader.registrieren(&fehler)) << fehler;
  EXPECT_EQ(2u, loader.getRegistrierung().getErweiterungen().size());
  EXPECT_FALSE(loader.oeffnen(ATTRAPPE, &fehler));  // one library per loader
  EXPECT_THAT(fehler, HasSubstr("already"));
}

TEST(PluginLoaderTest, FailingRegistrationIsAnError) {
  const struct {
    const char* modus;
    const char* text;
  } kFaelle[] = {{"false", "answered false"}, {"wirft", "attrappe wirft"}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.modus);
    // Has to be set before laden, because the plug-in reads the variable inside
    // tavo_plugin_initialize.
    Umgebung modus("ATTRAPPE_MODUS", f.modus);
    PluginLoader loader;
    std::string fehler;
    // In the "wirft" case the exception leaves the plug-in's function; laden has to turn it into
    // false and carry its message into the text.
    EXPECT_FALSE(loader.laden(ATTRAPPE, &fehler));
    EXPECT_THAT(fehler, HasSubstr(f.text));
  }
}

TEST(PluginLoaderTest, ServicesComeFromNamedFactories) {
  PluginLoader loader;
  std::string fehler;
  ASSERT_TRUE(loader.laden(ATTRAPPE, &fehler)) << fehler;
  // The factory returns an object made with new, so the caller owns it. Declared after loader, it
  // is destroyed first, while the loader that opened the library holding its destructor still
  // exists.
  std::unique_ptr<tavo::tavoplugin::iface::IService> service(
      loader.erzeugeService("attrappe_service", &fehler));
  ASSERT_NE(nullptr, service) << fehler;
  EXPECT_TRUE(service->isAlive());
  const struct {
    const char* fabrik;
    const char* text;
  } kFehler[] = {{"attrappe_null", "returned no service"},
                 {"attrappe_wirft", "fabrik wirft"},
                 {"attrappe_fehlt", "has no export 'attrappe_fehlt'"}};
  for (const auto& f : kFehler) {
    SCOPED_TRACE(f.fabrik);
    // Emptied so that the text of the previous row cannot satisfy this row's match.
    fehler.clear();
    EXPECT_EQ(nullptr, loader.erzeugeService(f.fabrik, &fehler));
    EXPECT_THAT(fehler, HasSubstr(f.text));
  }
}

}  // namespace
}  // namespace host
}  // namespace tavo
