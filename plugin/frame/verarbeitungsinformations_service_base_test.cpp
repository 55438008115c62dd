#include "frame/verarbeitungsinformations_service_base.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo
