#include "tavo/plugin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "tavo/daten_service.h"

extern "C" {
// The registration export every plug-in offers.
using TavoPluginInitialize = bool (*)(tavo::tavoplugin::TavoPluginV1*);
// A service factory named by a registration.
using TavoServiceFactory = tavo::tavoplugin::iface::IService* (*)();
}

namespace tavo {
namespace host {

namespace {

constexpr char kInitialisierung[] = "tavo_plugin_initialize";

void setzeFehler(std::string* fehler, const std::string& text) {
  if (fehler != nullptr) *fehler = text;
}

// The last text of the dynamic loader, or `ersatz` when it has none.
std::string dlFehler(const char* ersatz) {
  const char* text = dlerror();
  return text != nullptr ? text : ersatz;
}

// The loaders with a registration, in the order they registered; the last
// one backs the host's data services. A loader leaves the list when it is
// destroyed, before its library goes away, and the source passes to the one
// registered before it, so that the loaders still loaded keep their answers.
std::mutex quelleMutex;
std::vector<const PluginLoader*>& registrierteLoader() {
  static auto* loader = new std::vector<const PluginLoader*>;  // outlives static destruction
  return *loader;
}

tavo::service::FeldInfoQuelle quelleVon(const PluginLoader* loader) {
  if (loader == nullptr) return tavo::service::FeldInfoQuelle();
  return tavo::service::FeldInfoQuelle{&loader->getRegistrierung(),
                                       [loader](const std::string& factoryName) {
                                         return loader->erzeugeService(factoryName, nullptr);
                                       }};
}

// Takes `loader` out of the list; true when it was the source.
// REQUIRES: quelleMutex is held.
bool entferne(const PluginLoader* loader) {
  auto& liste = registrierteLoader();
  const auto it = std::find(liste.begin(), liste.end(), loader);
  if (it == liste.end()) return false;
  const bool warQuelle = it + 1 == liste.end();
  liste.erase(it);
  return warQuelle;
}

}  // namespace

PluginLoader::PluginLoader() : handle_(nullptr) {}

PluginLoader::~PluginLoader() {
  {
    std::lock_guard<std::mutex> lock(quelleMutex);
    if (entferne(this)) {
      const auto& liste = registrierteLoader();
      tavo::service::setzeFeldInfoQuelle(quelleVon(liste.empty() ? nullptr : liste.back()));
    }
  }
  if (handle_ != nullptr) dlclose(handle_);
}

bool PluginLoader::oeffnen(const std::string& pfad, std::string* fehler) {
  if (handle_ != nullptr) {
    setzeFehler(fehler,
                "cannot load plug-in '" + pfad + "': this loader already holds '" + pfad_ + "'");
    return false;
  }
  if (pfad.empty()) {
    setzeFehler(fehler, "cannot load plug-in: the path is empty");
    return false;
  }
  dlerror();
  void* handle = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    setzeFehler(fehler, "cannot load plug-in '" + pfad + "': " + dlFehler("unknown error"));
    return false;
  }
  handle_ = handle;
  pfad_ = pfad;
  return true;
}

bool PluginLoader::registrieren(std::string* fehler) {
  void* symbol = findeSymbol(kInitialisierung, fehler);
  if (symbol == nullptr) return false;
  const auto initialisiere = reinterpret_cast<TavoPluginInitialize>(symbol);
  bool ergebnis = false;
  try {
    ergebnis = initialisiere(&registrierung_);
  } catch (const std::exception& e) {
    setzeFehler(fehler, std::string(kInitialisierung) + " of '" + pfad_ + "' failed: " + e.what());
    return false;
  } catch (...) {
    setzeFehler(fehler, std::string(kInitialisierung) + " of '" + pfad_ +
                            "' failed with an unknown exception");
    return false;
  }
  if (!ergebnis) {
    setzeFehler(fehler, std::string(kInitialisierung) + " of '" + pfad_ + "' answered false");
    return false;
  }
  std::lock_guard<std::mutex> lock(quelleMutex);
  entferne(this);
  registrierteLoader().push_back(this);
  tavo::service::setzeFeldInfoQuelle(quelleVon(this));
  return true;
}

bool PluginLoader::laden(const std::string& pfad, std::string* fehler) {
  return oeffnen(pfad, fehler) && registrieren(fehler);
}

void* PluginLoader::findeSymbol(const std::string& name, std::string* fehler) const {
  if (handle_ == nullptr) {
    setzeFehler(fehler, "cannot look up '" + name + "': no plug-in is loaded");
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(handle_, name.c_str());
  if (symbol == nullptr) {
    setzeFehler(fehler, "plug-in '" + pfad_ + "' has no export '" + name +
                            "': " + dlFehler("the symbol is null"));
  }
  return symbol;
}

tavo::tavoplugin::iface::IService* PluginLoader::erzeugeService(const std::string& factoryName,
                                                                std::string* fehler) const {
  void* symbol = findeSymbol(factoryName, fehler);
  if (symbol == nullptr) return nullptr;
  const auto fabrik = reinterpret_cast<TavoServiceFactory>(symbol);
  tavo::tavoplugin::iface::IService* service = nullptr;
  try {
    service = fabrik();
  } catch (const std::exception& e) {
    setzeFehler(fehler, "factory '" + factoryName + "' of '" + pfad_ + "' failed: " + e.what());
    return nullptr;
  } catch (...) {
    setzeFehler(fehler, "factory '" + factoryName + "' of '" + pfad_ +
                            "' failed with an unknown exception");
    return nullptr;
  }
  if (service == nullptr) {
    setzeFehler(fehler, "factory '" + factoryName + "' of '" + pfad_ + "' returned no service");
  }
  return service;
}

}  // namespace host
}  // namespace tavo
