/*
 * Keeps what a plug-in reports about itself: two version strings and, in call order, its own
 * copies of the extensions passed to addErweiterung.
 */
#include "tavo/tavo_plugin.h"

#include <stdexcept>

namespace tavo {
namespace tavoplugin {

TavoPlugin::TavoPlugin() = default;
TavoPlugin::~TavoPlugin() = default;

void TavoPlugin::setProduktVersion(const std::string& version) { produktVersion_ = version; }
void TavoPlugin::setFileVersion(const std::string& version) { fileVersion_ = version; }

void TavoPlugin::addErweiterung(const TaVoErweiterung& erweiterung) {
  // Owned before the push, so the copy is freed even if push_back throws.
  std::unique_ptr<TaVoErweiterung> kopie(erweiterung.clone());
  if (!kopie) throw std::logic_error("addErweiterung: clone() of the extension returned null");
  erweiterungen_.push_back(std::move(kopie));
}

TavoPluginV1::TavoPluginV1() = default;
TavoPluginV1::~TavoPluginV1() = default;

}  // namespace tavoplugin
}  // namespace tavo
