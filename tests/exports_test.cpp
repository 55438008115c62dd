// Compares the dynamic symbol table of libplausa.so with frame/exports.txt:
// the library must define no symbol the list does not name.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "plugin_pfad.h"

namespace {

struct ExportListe {
  std::set<std::string> cSymbole;
  std::vector<std::string> cxxEintraege;  // exact demangled names or patterns

  bool erlaubt(const std::string& name) const {
    if (cSymbole.count(name) != 0) return true;
    for (const auto& eintrag : cxxEintraege) {
      const bool muster = eintrag.find_first_of("*?[") != std::string::npos;
      if (muster ? fnmatch(eintrag.c_str(), name.c_str(), 0) == 0 : eintrag == name) return true;
    }
    return false;
  }
};

std::string ohneBlanks(const std::string& text) {
  const auto anfang = text.find_first_not_of(" \t\r");
  if (anfang == std::string::npos) return std::string();
  return text.substr(anfang, text.find_last_not_of(" \t\r") - anfang + 1);
}

// Reads the list as the build does: a line with "::" is a C++ entry, any
// other non-comment line a C symbol.
ExportListe leseListe(const std::string& pfad) {
  ExportListe liste;
  std::ifstream datei(pfad);
  EXPECT_TRUE(datei.good()) << "cannot read " << pfad;
  std::string zeile;
  while (std::getline(datei, zeile)) {
    zeile = ohneBlanks(zeile);
    if (zeile.empty() || zeile[0] == '#') continue;
    if (zeile.find("::") != std::string::npos) {
      liste.cxxEintraege.push_back(zeile);
    } else {
      liste.cSymbole.insert(zeile);
    }
  }
  return liste;
}

// Symbols the toolchain puts into every shared library.
bool istVerwaltung(const std::string& name) {
  static const std::set<std::string> kNamen = {"_init", "_fini", "_edata", "_end", "__bss_start"};
  return kNamen.count(name) != 0;
}

// The defined dynamic symbols, demangled, without version suffixes.
std::vector<std::string> leseSymbole(const std::string& bibliothek) {
  std::vector<std::string> namen;
  const std::string befehl = "nm -D --defined-only -C '" + bibliothek + "' 2>&1";
  std::FILE* ausgabe = popen(befehl.c_str(), "r");
  if (ausgabe == nullptr) {
    ADD_FAILURE() << "cannot run: " << befehl;
    return namen;
  }
  std::string text;
  char puffer[4096];
  while (std::fgets(puffer, sizeof puffer, ausgabe) != nullptr) text += puffer;
  const int status = pclose(ausgabe);
  EXPECT_EQ(0, status) << befehl << "\n" << text;
  std::string::size_type anfang = 0;
  while (anfang < text.size()) {
    auto ende = text.find('\n', anfang);
    if (ende == std::string::npos) ende = text.size();
    const std::string zeile = text.substr(anfang, ende - anfang);
    anfang = ende + 1;
    // "<address> <type> <name>"; a demangled name may contain blanks.
    const auto erstes = zeile.find(' ');
    if (erstes == std::string::npos || zeile.size() < erstes + 3) continue;
    const char typ = zeile[erstes + 1];
    std::string name = zeile.substr(erstes + 3);
    if (typ == 'A') continue;  // a version node
    const auto at = name.find('@');
    if (at != std::string::npos && name.find_first_of(" ()", at) == std::string::npos) {
      name.erase(at);
    }
    if (!istVerwaltung(name)) namen.push_back(name);
  }
  return namen;
}

TEST(ExportsTest, LibraryExportsOnlyListedSymbols) {
  ASSERT_FALSE(pluginPfad().empty()) << "PLAUSA_TEST_PLUGIN names no plug-in";
  const ExportListe liste = leseListe(PLAUSA_EXPORTLISTE);
  const std::vector<std::string> symbole = leseSymbole(pluginPfad());
  ASSERT_FALSE(symbole.empty());

  std::string unerwartet;
  for (const auto& name : symbole) {
    if (!liste.erlaubt(name)) unerwartet += "\n  " + name;
  }
  EXPECT_TRUE(unerwartet.empty()) << "symbols not listed in exports.txt:" << unerwartet;

  const std::set<std::string> vorhanden(symbole.begin(), symbole.end());
  for (const char* name : {"tavo_plugin_initialize", "tavo_plugin_get_types",
                           "getTavoSharedLibFileversion", "getTavoSharedLibProductversion"}) {
    EXPECT_EQ(1u, vorhanden.count(name)) << name << " is not exported";
  }
}

}  // namespace
