#ifndef TAVO_TOOLS_PLUGIN_KATALOG_DATA_H_
#define TAVO_TOOLS_PLUGIN_KATALOG_DATA_H_

// The plug-in's checks as `tavo rules` lists them: about twenty records of a
// key, a number and two literals. Generated from the plug-in's table of
// findings and its message catalogue by data/make_regel_katalog.py.

#include <cstddef>

namespace tavo {
namespace cli {

struct PluginRegel {
  const char* schluessel;  // the message key
  int nummer;              // the message number
  const char* prueft;      // what it checks, in English
  const char* meldung;     // the catalogue's text, ISO 8859-15
};

extern const PluginRegel kPluginRegeln[];
extern const std::size_t kPluginRegelnAnzahl;

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_PLUGIN_KATALOG_DATA_H_
