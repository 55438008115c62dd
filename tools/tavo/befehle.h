#ifndef TAVO_TOOLS_BEFEHLE_H_
#define TAVO_TOOLS_BEFEHLE_H_

#include <string>

#include "argumente.h"
#include "tavo/plugin_loader.h"

namespace tavo {
namespace cli {

// Exit statuses of tavo.
enum Status {
  kStatusOk = 0,       // every case passed; the command did what was asked
  kStatusBefunde = 1,  // findings, a field not found, an attribute without value
  kStatusFehler = 2,   // a usage, input or output error
};

// The commands. Each takes the parsed command line and the loaded plug-in,
// writes results to standard output and messages to standard error, and
// returns the exit status.
int befehlValidate(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlInfo(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlField(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlForms(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlTemplate(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlAttribute(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);
int befehlServe(const Aufruf& aufruf, const tavo::host::PluginLoader& plugin);

// Reads --format; false with a message when it is neither text nor json.
bool leseFormat(const Aufruf& aufruf, bool* json, std::string* fehler);
// Reads the UNTERFALLART and YEAR arguments (the first two positions).
bool leseArtUndJahr(const Aufruf& aufruf, int* unterfallart, int* jahr, std::string* fehler);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_BEFEHLE_H_
