/*
 * Checks that the service bases work when the host holds nothing but an IService pointer. Small
 * derived services set a flag in their destructors, which proves that deletion through the
 * interface reaches the most derived part. A second test checks that the virtual inheritance
 * leaves a single IService inside each object.
 */
#include "frame/service.h"

#include <gtest/gtest.h>

#include <memory>

#include "frame/feldinfo_daten_service.h"
#include "frame/validierungs_service.h"
#include "frame/verarbeitungsinformations_service_base.h"
#include "tavo/testing/leerer_feldinfo_dienst.h"

namespace tavo {
namespace pluginbasis {
namespace intern {
namespace {

using tavo::tavoplugin::iface::IService;

// Records the destruction of the most derived part.
struct Zerstoerung {
  bool zerstoert = false;
};

class TestVerarbeitung : public Verarbeitungsinformationsservice {
 public:
  // The flag is borrowed and must outlive the service, because the destructor writes to it.
  explicit TestVerarbeitung(Zerstoerung* z) : z_(z) {}
  ~TestVerarbeitung() override { z_->zerstoert = true; }

 private:
  Zerstoerung* z_;
};

class TestValidierung : public ValidierungsService {
 public:
  explicit TestValidierung(Zerstoerung* z) : z_(z) {}
  ~TestValidierung() override { z_->zerstoert = true; }
  // Overridden only so that the class can be instantiated; no test here calls it.
  int validate(tavo::data::TaVoSteuerFallBase&, const Unterfallart&, int, PruefErgebnis&,
               const std::string&, void*) override {
    return 0;
  }

 private:
  Zerstoerung* z_;
};

// Derives through a helper template wrapped around FeldInfoDatenService, so the base under test is
// still part of the object.
class TestFeldInfo : public tavo::testhilfe::LeererFeldInfoDienst<FeldInfoDatenService> {
 public:
  explicit TestFeldInfo(Zerstoerung* z) : z_(z) {}
  ~TestFeldInfo() override { z_->zerstoert = true; }

 private:
  Zerstoerung* z_;
};

// Every base hands the host one IService that answers isAlive and through
// which the whole object is destroyed.
template <typename T>
void pruefeUeberIService() {
  // Declared outside the service so that it can still be read after the delete.
  Zerstoerung z;
  IService* service = new T(&z);
  EXPECT_TRUE(service->isAlive());
  // Relies on IService having a virtual destructor; without one the derived destructor would not
  // be sure to run.
  delete service;
  EXPECT_TRUE(z.zerstoert);
}

TEST(ServiceTest, BasesAreAliveAndDestroyedWholeThroughIService) {
  pruefeUeberIService<TestVerarbeitung>();
  pruefeUeberIService<TestValidierung>();
  pruefeUeberIService<TestFeldInfo>();
}

TEST(ServiceTest, InterfacePointersShareOneIService) {
  Zerstoerung z;
  TestValidierung service(&z);
  tavo::tavoplugin::iface::IValidierungsService& schnittstelle = service;
  // Both paths must reach the same subobject. If a base inherited IService non-virtually, there
  // would be two and the conversion from `service` would be ambiguous.
  EXPECT_EQ(static_cast<IService*>(&schnittstelle), static_cast<IService*>(&service));
  // The way back down needs dynamic_cast, since static_cast cannot leave a virtual base.
  EXPECT_EQ(dynamic_cast<Service*>(static_cast<IService*>(&service)), &service);
}

}  // namespace
}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
