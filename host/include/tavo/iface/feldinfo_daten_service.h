#ifndef TAVO_IFACE_FELDINFO_DATEN_SERVICE_H_
#define TAVO_IFACE_FELDINFO_DATEN_SERVICE_H_

#include <list>
#include <string>

#include "gemeinsam/veranlagungszeitraum.h"
#include "tavo/export.h"
#include "tavo/feld_schluessel.h"
#include "tavo/formular.h"
#include "tavo/iface/service.h"
#include "tavo/kennzahl_meta_information.h"
#include "tavo/unterfallart.h"

namespace tavo {
namespace tavoplugin {
namespace iface {

// Field information of a data kind and period: meta information and format of
// a field, selection lists, the forms and the form a field stands on.
class TAVO_HOST_API IFeldInfoDatenService : public virtual IService {
 public:
  // IService is a virtual base, so getting from it to this interface takes dynamic_cast;
  // static_cast does not compile.
  ~IFeldInfoDatenService() override;
  // `info` can hold a null format, so test getFormat() before using it.
  virtual bool getKennzahlMetaInformation(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                                          const FeldSchluessel& schluessel,
                                          tavo::data::KennzahlMetaInformation& info) const = 0;
  // Each entry's texts iterate in GermanLexOrderCompare order, and texts comparing equal appear
  // once.
  virtual bool getAuswahllisten(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                                const std::string& feldName,
                                std::list<tavo::data::AuswahllistenInformation>& listen) const = 0;
  virtual bool hatVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                           const std::string& feldkennung) const = 0;
  virtual std::list<tavo::common::Formular> getVordrucke(const Unterfallart& ufa,
                                                         const Veranlagungszeitraum& vz) const = 0;
  virtual bool findeVordruck(const Unterfallart& ufa, const Veranlagungszeitraum& vz,
                             const std::string& feldkennung,
                             tavo::common::Formular& vordruck) const = 0;
  // Takes no field: the text belongs to the data kind and period as a whole.
  virtual std::string getBezeichnung(const Unterfallart& ufa,
                                     const Veranlagungszeitraum& vz) const = 0;
};

}  // namespace iface
}  // namespace tavoplugin
}  // namespace tavo

#endif  // TAVO_IFACE_FELDINFO_DATEN_SERVICE_H_
