// tavo info: versions, types and the extensions of the registration.

#include <list>
#include <string>

#include "ausgabe.h"
#include "befehle.h"
#include "json_schreiber.h"
#include "tavo/erweiterung.h"
#include "tavo/zeichensatz.h"

extern "C" {
using TavoPluginGetTypes = void (*)(std::list<int>&);
}

namespace tavo {
namespace cli {

using tavo::host::latin9ToUtf8;
using tavo::tavoplugin::TaVoDruckvorlagenServiceErweiterung;
using tavo::tavoplugin::TaVoErweiterung;
using tavo::tavoplugin::TaVoFeldInfoDatenServiceErweiterung;
using tavo::tavoplugin::TaVoServiceErweiterung;
using tavo::tavoplugin::TaVoValidierungsServiceErweiterung;
using tavo::tavoplugin::TaVoVerarbeitungsinformationserweiterung;
using tavo::tavoplugin::ZeitraeumeNachUnterfallart;

namespace {

void schreibeZeitraeume(JsonSchreiber& j, const ZeitraeumeNachUnterfallart& zeitraeume) {
  j.schluessel("zeitraeume").beginObjekt();
  for (const auto& paar : zeitraeume) {
    j.schluessel(latin9ToUtf8(paar.first.getText())).beginListe();
    for (const Veranlagungszeitraum& z : paar.second) j.wert(latin9ToUtf8(z.getWert()));
    j.endeListe();
  }
  j.endeObjekt();
}

void schreibeErweiterung(JsonSchreiber& j, const TaVoErweiterung& e) {
  j.beginObjekt();
  j.schluessel("art").wert(latin9ToUtf8(e.getArt()));
  if (const auto* s = dynamic_cast<const TaVoServiceErweiterung*>(&e)) {
    j.schluessel("factory").wert(latin9ToUtf8(s->getServiceFactoryName()));
  }
  j.schluessel("flags").beginObjekt();
  for (const auto& flag : e.getFlags())
    j.schluessel(std::to_string(flag.first)).wahrheit(flag.second);
  j.endeObjekt();
  if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(&e)) {
    j.schluessel("vorbedingungen").beginListe();
    for (const Bedingung& b : v->getVorbedingungen()) j.wert(b.getWert());
    j.endeListe();
    schreibeZeitraeume(j, v->getZeitraeume());
  } else if (const auto* a = dynamic_cast<const TaVoVerarbeitungsinformationserweiterung*>(&e)) {
    j.schluessel("anwendungsfaelle").beginListe();
    for (const auto& fall : a->getAnwendungsfaelle()) {
      j.beginObjekt();
      j.schluessel("verfahren").wert(latin9ToUtf8(fall.verfahren));
      j.schluessel("datenart").wert(latin9ToUtf8(fall.datenart));
      j.schluessel("unterfallart").wert(fall.unterfallart.getCode());
      j.schluessel("zeitraum").wert(latin9ToUtf8(fall.zeitraum.getWert()));
      j.endeObjekt();
    }
    j.endeListe();
  } else if (const auto* d = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(&e)) {
    j.schluessel("unterfallarten").beginListe();
    for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
      j.beginObjekt();
      j.schluessel("unterfallart").wert(paar.first.getCode());
      j.schluessel("zeitraum").wert(latin9ToUtf8(paar.second.getWert()));
      j.endeObjekt();
    }
    j.endeListe();
  } else if (const auto* f = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung*>(&e)) {
    schreibeZeitraeume(j, f->getZeitraeume());
  }
  j.endeObjekt();
}

std::string zeitraeumeText(const ZeitraeumeNachUnterfallart& zeitraeume) {
  std::string text;
  for (const auto& paar : zeitraeume) {
    text += "    " + fuerAnzeige(paar.first.getText()) + ":";
    for (const Veranlagungszeitraum& z : paar.second) text += " " + fuerAnzeige(z.getWert());
    text += "\n";
  }
  return text;
}

std::string erweiterungText(std::size_t nummer, const TaVoErweiterung& e) {
  std::string text =
      (nummer < 10 ? " " : "") + std::to_string(nummer) + ". " + fuerAnzeige(e.getArt());
  if (const auto* s = dynamic_cast<const TaVoServiceErweiterung*>(&e)) {
    text += ": " + fuerAnzeige(s->getServiceFactoryName());
  }
  text += "\n";
  if (!e.getFlags().empty()) {
    text += "    flags:";
    for (const auto& flag : e.getFlags()) {
      text += " " + std::to_string(flag.first) + (flag.second ? "=true" : "=false");
    }
    text += "\n";
  }
  if (const auto* v = dynamic_cast<const TaVoValidierungsServiceErweiterung*>(&e)) {
    text += "    preconditions:";
    for (const Bedingung& b : v->getVorbedingungen()) text += " " + std::to_string(b.getWert());
    text += "\n" + zeitraeumeText(v->getZeitraeume());
  } else if (const auto* a = dynamic_cast<const TaVoVerarbeitungsinformationserweiterung*>(&e)) {
    for (const auto& fall : a->getAnwendungsfaelle()) {
      text += "    " + fuerAnzeige(fall.verfahren) + " " + fuerAnzeige(fall.datenart) + " " +
              std::to_string(fall.unterfallart.getCode()) + " " +
              fuerAnzeige(fall.zeitraum.getWert()) + "\n";
    }
  } else if (const auto* d = dynamic_cast<const TaVoDruckvorlagenServiceErweiterung*>(&e)) {
    for (const auto& paar : d->getUnterstuetzteUnterfallArten()) {
      text += "    " + std::to_string(paar.first.getCode()) + " " +
              fuerAnzeige(paar.second.getWert()) + "\n";
    }
  } else if (const auto* f = dynamic_cast<const TaVoFeldInfoDatenServiceErweiterung*>(&e)) {
    text += zeitraeumeText(f->getZeitraeume());
  }
  return text;
}

}  // namespace

namespace {

struct InfoOptionen {
  bool json = false;
};

int befehlInfo(const InfoOptionen& o, const tavo::host::PluginLoader& plugin) {
  const bool json = o.json;
  std::string fehler;
  void* symbol = plugin.findeSymbol("tavo_plugin_get_types", &fehler);
  if (symbol == nullptr) {
    meldeFehler(fehler);
    return kStatusFehler;
  }
  std::list<int> typen;
  reinterpret_cast<TavoPluginGetTypes>(symbol)(typen);

  const auto& registrierung = plugin.getRegistrierung();
  const auto& erweiterungen = registrierung.getErweiterungen();
  if (json) {
    JsonSchreiber j;
    j.beginObjekt();
    j.schluessel("produktVersion").wert(latin9ToUtf8(registrierung.getProduktVersion()));
    j.schluessel("fileVersion").wert(latin9ToUtf8(registrierung.getFileVersion()));
    j.schluessel("types").beginListe();
    for (const int typ : typen) j.wert(typ);
    j.endeListe();
    j.schluessel("erweiterungen").beginListe();
    for (const auto& e : erweiterungen) schreibeErweiterung(j, *e);
    j.endeListe();
    j.endeObjekt();
    schreibeAus(j.text() + "\n");
  } else {
    std::string text = "Plug-in:         " + tavo::host::sanitizeUtf8(plugin.getPfad()) + "\n" +
                       "Product version: " + fuerAnzeige(registrierung.getProduktVersion()) + "\n" +
                       "File version:    " + fuerAnzeige(registrierung.getFileVersion()) + "\n" +
                       "Types:          ";
    for (const int typ : typen) text += " " + std::to_string(typ);
    text += "\nExtensions:      " + std::to_string(erweiterungen.size()) + "\n";
    for (std::size_t i = 0; i < erweiterungen.size(); ++i) {
      text += erweiterungText(i + 1, *erweiterungen[i]);
    }
    schreibeAus(text);
  }
  return beendeAusgabe() ? kStatusOk : kStatusFehler;
}

}  // namespace

BefehlEintrag infoBefehl() {
  return Befehl<InfoOptionen>("info", "",
                              "Shows the plug-in's versions, its types and the extensions it "
                              "registered, in\nregistration order.\n")
      .option(kFormatOption, format(&InfoOptionen::json))
      .beispiele("  tavo info\n"
                 "  tavo --plugin build/plugin/libplausa.so info --format json\n")
      .laufMitPlugin(befehlInfo);
}

}  // namespace cli
}  // namespace tavo
