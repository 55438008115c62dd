#include "frame/verarbeitungsinformations_service_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "frame/verarbeitungsinformations_service.h"

namespace {

// The allocations of this test program, counted, with a switch that makes the
// n-th allocation from now on fail: shows what a factory leaves behind when
// memory runs out.
std::atomic<long> fehlschlagIn{0};
std::atomic<long> lebendeBloecke{0};

}  // namespace

void* operator new(std::size_t groesse) {
  if (fehlschlagIn.load() > 0 && fehlschlagIn.fetch_sub(1) == 1) throw std::bad_alloc();
  void* block = std::malloc(groesse != 0 ? groesse : 1);
  if (block == nullptr) throw std::bad_alloc();
  ++lebendeBloecke;
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  --lebendeBloecke;
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace tavo {
namespace pluginbasis {
namespace intern {
namespace {

std::string wertVon(const Verarbeitungsinformationsservice& service, const std::string& name) {
  std::string wert = "<unveraendert>";
  EXPECT_TRUE(service.getAttribute(name, wert)) << name;
  return wert;
}

TEST(VerarbeitungsinformationsserviceTest, BetaVersionIsFalseAndFixed) {
  Verarbeitungsinformationsservice service;
  EXPECT_EQ("false", wertVon(service, "isBetaVersion"));
  service.setAttribute("isBetaVersion", "true");
  EXPECT_EQ("false", wertVon(service, "isBetaVersion"));
}

TEST(VerarbeitungsinformationsserviceTest, ValidateXmlFullNeverGetsAValue) {
  Verarbeitungsinformationsservice service;
  service.setAttribute("validateXmlFull", "true");
  std::string wert = "vorher";
  EXPECT_FALSE(service.getAttribute("validateXmlFull", wert));
  EXPECT_EQ("vorher", wert);
}

TEST(VerarbeitungsinformationsserviceTest, OrdinaryNamesAreCaseSensitiveAndOverwritten) {
  Verarbeitungsinformationsservice service;
  // Names that differ from the refused ones by case, length or a blank are ordinary.
  for (const char* name : {"isbetaversion", "IsBetaVersion", "isBetaVersion ", "isBeta",
                           "validateXMLFull", "validateXmlFull2"}) {
    SCOPED_TRACE(name);
    service.setAttribute(name, "eins");
    service.setAttribute(name, "zwei");
    EXPECT_EQ("zwei", wertVon(service, name));
  }
  EXPECT_EQ("false", wertVon(service, "isBetaVersion"));
  std::string wert = "vorher";
  EXPECT_FALSE(service.getAttribute("validateXmlFull", wert));
}

TEST(VerarbeitungsinformationsserviceTest, AbsentNameLeavesOutputUnchanged) {
  Verarbeitungsinformationsservice service;
  std::string wert = "vorher";
  EXPECT_FALSE(service.getAttribute("allowNonAuthenticatedTransmission", wert));
  EXPECT_FALSE(service.getAttribute("", wert));
  EXPECT_EQ("vorher", wert);
  service.setAttribute("", "leer");
  EXPECT_EQ("leer", wertVon(service, ""));
}

// Whichever allocation of the factory fails, the failure leaves it and
// nothing stays allocated.
TEST(VerarbeitungsinformationsserviceTest, FactoryLeavesNothingWhenMemoryRunsOut) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    const long vorher = lebendeBloecke.load();
    bool ausgegangen = false;
    fehlschlagIn = n;
    try {
      std::unique_ptr<tavo::tavoplugin::iface::IService> dienst(
          plausa::intern::erzeugeVerarbeitungsinformationsservice());
    } catch (const std::bad_alloc&) {
      ausgegangen = true;
    }
    fehlschlagIn = 0;
    EXPECT_EQ(vorher, lebendeBloecke.load());
    if (!ausgegangen) break;  // the n-th allocation was not reached
  }
}

}  // namespace
}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
