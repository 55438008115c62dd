#ifndef TAVO_TESTING_LEERER_FELDINFO_DIENST_H_
#define TAVO_TESTING_LEERER_FELDINFO_DIENST_H_

// Test helper, not installed: a field-information service that knows
// nothing, on top of `Basis` (the host's interface or a plug-in base). Tests
// override the operations they need.

#include <list>
#include <string>

#include "tavo/formular.h"
#include "tavo/kennzahl_meta_information.h"

namespace tavo {
namespace testhilfe {

template <typename Basis>
class LeererFeldInfoDienst : public Basis {
 public:
  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum&,
                                  const FeldSchluessel&,
                                  tavo::data::KennzahlMetaInformation&) const override {
    return false;
  }
  bool getAuswahllisten(const Unterfallart&, const Veranlagungszeitraum&, const std::string&,
                        std::list<tavo::data::AuswahllistenInformation>&) const override {
    return false;
  }
  bool hatVordruck(const Unterfallart&, const Veranlagungszeitraum&,
                   const std::string&) const override {
    return false;
  }
  std::list<tavo::common::Formular> getVordrucke(const Unterfallart&,
                                                 const Veranlagungszeitraum&) const override {
    return {};
  }
  bool findeVordruck(const Unterfallart&, const Veranlagungszeitraum&, const std::string&,
                     tavo::common::Formular&) const override {
    return false;
  }
  std::string getBezeichnung(const Unterfallart&, const Veranlagungszeitraum&) const override {
    return std::string();
  }
};

}  // namespace testhilfe
}  // namespace tavo

#endif  // TAVO_TESTING_LEERER_FELDINFO_DIENST_H_
