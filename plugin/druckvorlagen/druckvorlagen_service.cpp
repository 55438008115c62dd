/*
 * Answers requests for print templates from one store entry fixed at construction, and decides at
 * creation which kind of service a data kind and year receive. The stream goes out as the borrowed
 * pointer, while the record is copied.
 */
#include "druckvorlagen/druckvorlagen_service.h"

#include "druckvorlagen/druckvorlagen_speicher.h"
#include "druckvorlagen/halbjahr_druckvorlagen_service.h"

namespace plausa {
namespace intern {

DruckvorlagenService::DruckvorlagenService(const unsigned char* daten, int datenLaenge,
                                           const DruckvorlagenInfo& info)
    : daten(daten), datenLaenge(datenLaenge), info(info) {}

DruckvorlagenService::~DruckvorlagenService() = default;

bool DruckvorlagenService::getDruckvorlage(const Unterfallart&, const Veranlagungszeitraum&,
                                           const unsigned char*& strom, int& stromLaenge) {
  strom = daten;
  stromLaenge = datenLaenge;
  return true;
}

bool DruckvorlagenService::getDruckvorlagenInfo(const Unterfallart&, const Veranlagungszeitraum&,
                                                DruckvorlagenInfo& ziel) {
  ziel = info;
  return true;
}

bool DruckvorlagenService::isAlive() const { return true; }

tavo::tavoplugin::iface::IService* erzeugeDruckvorlagenService(int datenart, int jahr) {
  // Must come before the look-up: the store holds two entries for (58, 2011), and the look-up
  // would settle on the first, the half-year template, for whatever period is asked.
  if (datenart == 58 && jahr == 2011) return erzeugeHalbjahrDruckvorlagenService();
  const Druckvorlage* vorlage = findDruckvorlage(datenart, jahr);
  if (vorlage == nullptr) return nullptr;
  return new DruckvorlagenService(vorlage->daten, vorlage->datenLaenge, vorlage->info);
}

}  // namespace intern
}  // namespace plausa
