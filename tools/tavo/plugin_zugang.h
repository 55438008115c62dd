#ifndef TAVO_TOOLS_PLUGIN_ZUGANG_H_
#define TAVO_TOOLS_PLUGIN_ZUGANG_H_

#include <memory>
#include <string>

#include "tavo/erweiterung.h"
#include "tavo/iface/service.h"
#include "tavo/plugin_loader.h"
#include "tavo/tavo_plugin.h"

namespace tavo {
namespace cli {

// Loads and registers the plug-in: the one at `pfad` when it is not empty,
// else the first of PluginLoader::standardPfade that exists. False with a
// message when none can be loaded.
bool ladePlugin(const std::string& pfad, tavo::host::PluginLoader* loader, std::string* fehler);

// Destroys a service that the host owns through its IService.
struct ServiceLoescher {
  void operator()(tavo::tavoplugin::iface::IService* service) const { delete service; }
};
using EigenerService = std::unique_ptr<tavo::tavoplugin::iface::IService, ServiceLoescher>;

// Look-ups in the registration. A period counts for a year when its year is
// that year.
bool listetJahr(const tavo::tavoplugin::ZeitraeumeNachUnterfallart& zeitraeume, int unterfallart,
                int jahr);
// The factory of the validation extension registered for the kind and year,
// or the empty text.
std::string findeValidierungsFabrik(const tavo::tavoplugin::TavoPlugin& registrierung,
                                    int unterfallart, int jahr);
// The field-information extension registered for the kind and year, else the
// first one registered (so that its service answers for other years itself);
// null when there is none.
const tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung* findeFeldInfo(
    const tavo::tavoplugin::TavoPlugin& registrierung, int unterfallart, int jahr);
// The first processing-information extension, or null.
const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung* findeVerarbeitungsinformation(
    const tavo::tavoplugin::TavoPlugin& registrierung);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_PLUGIN_ZUGANG_H_
