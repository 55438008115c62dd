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
// The services a kind and year may be asked of.
enum class Dienst { kValidierung, kFeldInfo, kDruckvorlage };
// Whether the registration lists the kind and year for the service; false
// with the one message tavo gives for any unsupported kind or year, naming
// what is supported ("Unterfallart 59 and year 2011 are not supported for
// validation; supported are Unterfallart 57 and 58, years 2008 to 2013").
bool pruefeArtUndJahr(const tavo::tavoplugin::TavoPlugin& registrierung, Dienst dienst,
                      int unterfallart, int jahr, std::string* fehler);

// The first processing-information extension, or null.
const tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung* findeVerarbeitungsinformation(
    const tavo::tavoplugin::TavoPlugin& registrierung);

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_PLUGIN_ZUGANG_H_
