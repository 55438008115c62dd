// Loads libplausa.so as a host does and drives its registration, type and
// version exports.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "plugin_pfad.h"
#include "tavo/logger.h"
#include "tavo/plugin_loader.h"
#include "tavo/testing/log_mitschnitt.h"

namespace {

using tavo::host::PluginLoader;
using tavo::tools::LogMitschnitt;
using Texte = std::vector<std::string>;

// SetUp opens the library without registering it, so each test decides whether and when
// registration runs. Exports are looked up by name through the loader and called as plain
// functions, while a log capture on this category records the trace lines they write. A capture
// has to exist before the call it observes.
constexpr char kKategorie[] = "tavo.check.plausa.PlausaPlugin";

class PluginFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can rely
    // on an opened library.
    ASSERT_FALSE(pluginPfad().empty()) << "PLAUSA_TEST_PLUGIN names no plug-in";
    std::string fehler;
    ASSERT_TRUE(loader_.oeffnen(pluginPfad(), &fehler)) << fehler;
  }

  // F is a function type, such as char*(char*). A missing export records a non-fatal failure and
  // returns null, so callers assert the pointer before they call it.
  template <typename F>
  F* symbol(const char* name) {
    std::string fehler;
    void* adresse = loader_.findeSymbol(name, &fehler);
    EXPECT_NE(nullptr, adresse) << fehler;
    return reinterpret_cast<F*>(adresse);
  }

  // The texts the frame's category received.
  static Texte frameTexte(const LogMitschnitt& mitschnitt) {
    Texte texte;
    for (const auto& zeile : mitschnitt.zeilen()) {
      // Lines of other levels are left out, and the order of the remaining ones is kept.
      if (zeile.kategorie == kKategorie && zeile.level == 1) texte.push_back(zeile.text);
    }
    return texte;
  }

  // googletest builds a new fixture object per test, so registrations from one test do not add up
  // in another.
  PluginLoader loader_;
};

TEST_F(PluginFrameTest, RegistrationStampsVersionsAndTraces) {
  LogMitschnitt mitschnitt({kKategorie});
  std::string fehler;
  ASSERT_TRUE(loader_.registrieren(&fehler)) << fehler;
  EXPECT_EQ("27, 6, 4, 0", loader_.getRegistrierung().getProduktVersion());
  EXPECT_EQ("2018, 4, 15, 0", loader_.getRegistrierung().getFileVersion());
  EXPECT_EQ((Texte{"Einstieg >>PlausaPlugin::tavo_plugin_initialize<< {{",
                   "}} Ausstieg >>PlausaPlugin::tavo_plugin_initialize<<"}),
            frameTexte(mitschnitt));
}

TEST_F(PluginFrameTest, RegistrationTwiceRegistersTheSameExtensionsAgain) {
  std::string fehler;
  ASSERT_TRUE(loader_.registrieren(&fehler)) << fehler;
  // A reference, not a copy: the second run below appends to the same list. The first size is
  // therefore kept as a number.
  const auto& erweiterungen = loader_.getRegistrierung().getErweiterungen();
  const std::size_t einmal = erweiterungen.size();
  ASSERT_TRUE(loader_.registrieren(&fehler)) << fehler;
  ASSERT_EQ(2 * einmal, erweiterungen.size());
  for (std::size_t i = 0; i < einmal; ++i) {
    SCOPED_TRACE(i);
    // Entry i of the first run is matched with its counterpart in the second: with 17 extensions,
    // entry 0 is compared with entry 17.
    EXPECT_STREQ(erweiterungen[i]->getArt(), erweiterungen[einmal + i]->getArt());
  }
}

TEST_F(PluginFrameTest, NullRegistrationObjectIsRefused) {
  using Initialisierung = bool(tavo::tavoplugin::TavoPluginV1*);
  // Calls the export directly with a null pointer; it has to answer false and not touch the
  // object.
  auto* initialisiere = symbol<Initialisierung>("tavo_plugin_initialize");
  ASSERT_NE(nullptr, initialisiere);
  EXPECT_FALSE(initialisiere(nullptr));
}

TEST_F(PluginFrameTest, TypesAppendOneAndTrace) {
  using Typen = void(std::list<int>&);
  auto* typen = symbol<Typen>("tavo_plugin_get_types");
  ASSERT_NE(nullptr, typen);
  LogMitschnitt mitschnitt({kKategorie});
  std::list<int> leer;
  typen(leer);
  EXPECT_EQ((std::list<int>{1}), leer);
  // The list already holds a 1 and is not sorted, which shows that the export appends without
  // looking for duplicates and leaves existing entries in place.
  std::list<int> voll{5, 1, 7};
  typen(voll);
  EXPECT_EQ((std::list<int>{5, 1, 7, 1}), voll);
  const Texte einmal{"Einstieg >>PlausaPlugin::tavo_plugin_get_types<< {{",
                     "}} Ausstieg >>PlausaPlugin::tavo_plugin_get_types<<"};
  Texte zweimal = einmal;
  zweimal.insert(zweimal.end(), einmal.begin(), einmal.end());
  EXPECT_EQ(zweimal, frameTexte(mitschnitt));
}

TEST_F(PluginFrameTest, VersionQueriesFillExactlyTheirBytes) {
  using Version = char*(char*);
  // The lengths count characters plus the zero: 14 + 1 = 15 for the file version and 11 + 1 = 12
  // for the product version.
  const struct {
    const char* name;
    const char* text;
    std::size_t laenge;  // with the terminating zero
  } kFaelle[] = {{"getTavoSharedLibFileversion", "2018, 4, 15, 0", 15},
                 {"getTavoSharedLibProductversion", "27, 6, 4, 0", 12}};
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    auto* version = symbol<Version>(f.name);
    ASSERT_NE(nullptr, version);
    // The filler 7F is neither zero nor part of the texts, so a byte written past the end shows up
    // in the loop below, which checks indices 15 or 12 up to 31.
    std::vector<char> puffer(32, '\x7F');
    EXPECT_EQ(puffer.data(), version(puffer.data()));
    EXPECT_EQ(0, std::memcmp(puffer.data(), f.text, f.laenge));
    EXPECT_EQ('\0', puffer[f.laenge - 1]);
    for (std::size_t i = f.laenge; i < puffer.size(); ++i) EXPECT_EQ('\x7F', puffer[i]) << i;
    // A buffer of exactly the documented size is enough.
    std::vector<char> knapp(f.laenge, '\x7F');
    version(knapp.data());
    EXPECT_EQ(std::string(f.text), std::string(knapp.data(), f.laenge - 1));
    EXPECT_EQ('\0', knapp.back());
  }
}

}  // namespace
