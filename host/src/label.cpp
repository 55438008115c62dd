#include "tavo/label.h"

namespace tavo {
namespace data {

namespace {

// The name a reader knows a data kind by; a kind the host does not know keeps
// its text.
std::string nameDerUnterfallart(const std::string& unterfallart) {
  if (unterfallart == "58") return "UStVA";
  if (unterfallart == "57") return "USt-Dauerfristverlaengerung";
  return unterfallart.empty() ? "Unterfallart" : "Unterfallart " + unterfallart;
}

}  // namespace

std::string getLabel(const std::string& unterfallart, const std::string& periode) {
  std::string label = nameDerUnterfallart(unterfallart);
  if (!periode.empty()) label += " " + periode;
  return label;
}

}  // namespace data
}  // namespace tavo
