// tavo info: versions, types and the extensions of the registration.

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ausgabe.h"
#include "befehle.h"
#include "tavo/erweiterung.h"
#include "tavo/regeln/host_regeln.h"
#include "tavo/regeln/jahres_tabelle.h"
#include "tavo/sitzung/json_schreiber.h"
#include "tavo/sitzung/mitglieder.h"

extern "C" {
using TavoPluginGetTypes = void (*)(std::list<int>&);
}

namespace tavo {
namespace cli {

using tavo::sitzung::JsonSchreiber;

using tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung;
using tavo::tavoplugin::TaVoErweiterung;
using tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung;
using tavo::tavoplugin::TaVoServiceErweiterung;
using tavo::tavoplugin::TaVoValidierungsServiceErweiterung;
using tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung;
using tavo::tavoplugin::ZeitraeumeNachUnterfallart;

namespace {

// Turns the periods into one member per Unterfallart, named by its text and holding the values of
// its periods in the order the extension lists them. Both the validation and the field-information
// branch below use it, so their "zeitraeume" members have the same shape.
Mitglieder zeitraeumeMitglieder(const ZeitraeumeNachUnterfallart& zeitraeume) {
  Mitglieder m;
  for (const auto& paar : zeitraeume) {
    std::vector<std::string> werte;
    for (const Veranlagungszeitraum& z : paar.second) werte.push_back(z.getWert());
    m.push_back({paar.first.getText(), std::move(werte)});
  }
  return m;
}

// One extension's members: its kind, factory and flags, then what its kind
// registers.
Mitglieder erweiterungMitglieder(const TaVoErweiterung& e) {
  Mitglieder m = {{"art", e.getArt()}};
  // The pointer form of dynamic_cast gives null for another kind, so an extension that is no
  // service has no "factory" member at all, rather than an empty one.
  if (const auto* s = dynamic_cast<const TaVoServiceErweiterung*>(&e)) {
    m.push_back({"factory", s->getServiceFactoryName()});
  }
  Mitglieder flags;
  // Member names are text, so the number of the flag is written out in decimal. The "flags" member
  // is added even when the extension has none.
  for (const auto& flag : e.getFlags()) flags.push_back({std::to_string(flag.first), flag.second});
  m.push_back({"flags", std::move(flags)});
  // The first kind that matches decides, so an extension gets the members of at most one branch.
  // One that matches none ends after its flags. A new kind needs its own branch here, and if it
  // derives from one of these it must be tested before its base.
  if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(&e)) {
    std::vector<long> vorbedingungen;
    for (const Bedingung& b : v->getVorbedingungen()) vorbedingungen.push_back(b.getWert());
    m.push_back({"vorbedingungen", std::move(vorbedingungen)});
    m.push_back({"zeitraeume", zeitraeumeMitglieder(v->getZeitraeume())});
  } else if (const auto* a = dynamic_cast<const TaVoVerarbeitungsinformationserweiterung*>(&e)) {
    std::vector<Mitglieder> faelle;
    for (const auto& fall : a->getAnwendungsfaelle()) {
      // The braces around the code make it a long and have the compiler reject a conversion that
      // could lose digits.
      faelle.push_back({{"verfahren", fall.verfahren},
                        {"datenart", fall.datenart},
                        {"unterfallart", long{fall.unterfallart.getCode()}},
                        {"zeitraum", fall.zeitraum.getWert()}});
    }
    m.push_back({"anwendungsfaelle", std::move(faelle)});
  } else if (const auto* d = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(&e)) {
    std::vector<Mitglieder> arten;
    for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
      arten.push_back(
          {{"unterfallart", long{paar.first.getCode()}}, {"zeitraum", paar.second.getWert()}});
    }
    m.push_back({"unterfallarten", std::move(arten)});
  } else if (const auto* f = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung*>(&e)) {
    m.push_back({"zeitraeume", zeitraeumeMitglieder(f->getZeitraeume())});
  }
  return m;
}

// Which rules check which years: the plug-in's for what its validation
// extensions list, the host's own for 2014 to 2026, with the years whose
// forms have inferred rows.
std::vector<Mitglieder> regelnMitglieder(const tavo::tavoplugin::TavoPlugin& registrierung) {
  // Several extensions may list the same kind and year. The set keeps each year once and in
  // ascending order, so 2025, 2024, 2025 comes out as 2024, 2025; the map orders the kinds by
  // their code.
  std::map<int, std::set<long>> pluginJahre;
  for (const auto& e : registrierung.getErweiterungen()) {
    if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(e.get())) {
      for (const auto& paar : v->getZeitraeume()) {
        for (const Veranlagungszeitraum& z : paar.second)
          pluginJahre[paar.first.getCode()].insert(z.getJahr());
      }
    }
  }
  Mitglieder plugin = {{"quelle", std::string("plugin")}};
  for (const auto& paar : pluginJahre) {
    plugin.push_back(
        {std::to_string(paar.first), std::vector<long>(paar.second.begin(), paar.second.end())});
  }
  Mitglieder host = {{"quelle", std::string("host")}};
  Mitglieder abgeleitet;
  // These two codes are fixed here, so the host's part has a member for both whatever the plug-in
  // registered. The years run over the same inclusive range for both; only the inferred ones can
  // differ.
  for (int ufa : {57, 58}) {
    std::vector<long> jahre;
    std::vector<long> mitAbgeleiteten;
    for (int j = tavo::regeln::kErstesHostJahr; j <= tavo::regeln::kLetztesHostJahr; ++j) {
      jahre.push_back(j);
      // The table is asked by month, as year times 100 plus month: March 2014 is 201403. One
      // inferred month is enough to list the year, and leaving the loop there keeps the year from
      // being listed twice.
      for (int m = 1; m <= 12; ++m) {
        if (tavo::regeln::istAbgeleitet(ufa, j * 100 + m)) {
          mitAbgeleiteten.push_back(j);
          break;
        }
      }
    }
    host.push_back({std::to_string(ufa), std::move(jahre)});
    abgeleitet.push_back({std::to_string(ufa), std::move(mitAbgeleiteten)});
  }
  // Nested under its own name, because its members are again called 57 and 58 and would otherwise
  // clash with the lists of checked years. A kind without inferred years still appears, with an
  // empty list.
  host.push_back({"abgeleitet", std::move(abgeleitet)});
  return {plugin, host};
}

}  // namespace

namespace {

struct InfoOptionen {
  bool json = false;
};

// Collects everything into one member list first and picks the format only at the end, so JSON and
// text show the same data. The path of the plug-in is the exception: it heads the text form only.
int befehlInfo(const InfoOptionen& o, const tavo::sitzung::Sitzung& sitzung) {
  const tavo::host::PluginLoader& plugin = sitzung.plugin();
  std::string fehler;
  // Looked up by name at run time, so a plug-in without this function ends the command with the
  // loader's message before anything is printed.
  void* symbol = plugin.findeSymbol("tavo_plugin_get_types", &fehler);
  if (symbol == nullptr) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  std::list<int> typen;
  // The compiler cannot check this cast: the signature has to match what the plug-in exports. The
  // list is filled by the plug-in's code, so both sides must also agree on the layout of
  // std::list.
  reinterpret_cast<TavoPluginGetTypes>(symbol)(typen);

  const auto& registrierung = plugin.getRegistrierung();
  Mitglieder info = getVersionen(registrierung);
  info.push_back({"types", std::vector<long>(typen.begin(), typen.end())});
  std::vector<Mitglieder> erweiterungen;
  for (const auto& e : registrierung.getErweiterungen()) {
    erweiterungen.push_back(erweiterungMitglieder(*e));
  }
  info.push_back({"erweiterungen", std::move(erweiterungen)});
  info.push_back({"regeln", regelnMitglieder(registrierung)});
  if (o.json) {
    JsonSchreiber j;
    j.beginObjekt();
    // Writes members only, hence the object opened before it and closed after it.
    schreibeMitglieder(j, info);
    j.endeObjekt();
    schreibeAus(j.text() + "\n");
  } else {
    schreibeAus("Plug-in: " + nameFuerAnzeige(plugin.getPfad()) + "\n" + mitgliederAlsZeilen(info));
  }
  // Output that could not be finished turns an otherwise successful run into a failure status.
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

// Stands outside the unnamed namespace, so other source files can use it as well; befehlInfo
// starts its list with these two members.
Mitglieder getVersionen(const tavo::tavoplugin::TavoPlugin& registrierung) {
  return {{"produktVersion", registrierung.getProduktVersion()},
          {"fileVersion", registrierung.getFileVersion()}};
}

// Ties the command together: the format option sets InfoOptionen::json, and befehlInfo is the
// function that runs with those options and a session holding the plug-in.
BefehlEintrag infoBefehl() {
  return Befehl<InfoOptionen>("info", "",
                              "Shows the plug-in's versions, its types and the extensions it "
                              "registered, in\nregistration order.\n")
      .zweck("show the plug-in's versions, types and registered services")
      .option(kFormatOption, format(&InfoOptionen::json))
      .beispiele(
          "  tavo info\n"
          "  tavo --plugin build/plugin/frame/libplausa.so info --format json\n")
      .laufMitPlugin(befehlInfo);
}

}  // namespace cli
}  // namespace tavo
