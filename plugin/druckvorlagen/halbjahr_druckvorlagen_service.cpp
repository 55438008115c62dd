#include "druckvorlagen/halbjahr_druckvorlagen_service.h"

#include <locale>
#include <sstream>

#include "druckvorlagen/druckvorlagen_speicher.h"
#include "frame/ablaufverfolgung.h"
#include "tavo/iface/druckvorlagen_service.h"
#include "tavo/logger.h"
#include "tavo/unterfallart.h"

namespace plausa {
namespace intern {
namespace {

constexpr char kErstesHalbjahr[] = "2011HJ1_58.xml";
constexpr char kZweitesHalbjahr[] = "2011_58.xml";

// Visible only here; it holds nothing and reads the two 2011 entries of the
// store on every call. The factory has made sure that both exist.
class HalbjahrDruckvorlagenService : public tavo::tavoplugin::iface::IDruckvorlagenService {
 public:
  bool getDruckvorlage(const Unterfallart&, const Veranlagungszeitraum& zeitraum,
                       const unsigned char*& strom, int& stromLaenge) override {
    const Druckvorlage& vorlage = waehle(zeitraum);
    strom = vorlage.daten;
    stromLaenge = vorlage.datenLaenge;
    return true;
  }

  bool getDruckvorlagenInfo(const Unterfallart&, const Veranlagungszeitraum& zeitraum,
                            DruckvorlagenInfo& ziel) override {
    ziel = waehle(zeitraum).info;
    return true;
  }

  bool isAlive() const override { return true; }

 private:
  // May log through isErstesHalbjahr, so asking for both stream and record of an unexpected period
  // writes two lines.
  static const Druckvorlage& waehle(const Veranlagungszeitraum& zeitraum) {
    return *findDruckvorlage(isErstesHalbjahr(zeitraum) ? kErstesHalbjahr : kZweitesHalbjahr);
  }
};

void meldeUnerwartetenTyp(int art) {
  tavo::tools::Logger* logger =
      tavo::tools::Logger::getInstance(tavo::pluginbasis::intern::kPluginKategorie);
  // Leaves before the text is built when there is no logger or level 2 is off.
  if (logger == nullptr || !logger->isEnabled(2)) return;
  std::ostringstream zeile;
  // Keeps the digit grouping of a global locale out of the numbers.
  zeile.imbue(std::locale::classic());
  zeile << "PlausaPlugin   Unerwarteter Typ " << art << " von Veranlagungszeitraum (" << 99 << ", "
        << 99 << ")";
  logger->log(zeile.str(), 2);
}

}  // namespace

bool isErstesHalbjahr(const Veranlagungszeitraum& zeitraum) {
  switch (zeitraum.getArt()) {
    case 1:
    case 2:
    case 4: return zeitraum.getMonat() >= 1 && zeitraum.getMonat() <= 6;
    case 3: return zeitraum.getQuartal() == 41 || zeitraum.getQuartal() == 42;
    default: meldeUnerwartetenTyp(zeitraum.getArt()); return false;
  }
}

tavo::tavoplugin::iface::IService* erzeugeHalbjahrDruckvorlagenService() {
  if (findDruckvorlage(kErstesHalbjahr) == nullptr ||
      findDruckvorlage(kZweitesHalbjahr) == nullptr) {
    return nullptr;
  }
  return new HalbjahrDruckvorlagenService();
}

}  // namespace intern
}  // namespace plausa
