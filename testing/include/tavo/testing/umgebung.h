#ifndef TAVO_TESTING_UMGEBUNG_H_
#define TAVO_TESTING_UMGEBUNG_H_

// Test helper, not installed.

#include <cstdlib>
#include <memory>
#include <string>

namespace tavo {
namespace testhilfe {

// Sets an environment variable for one test and restores it afterwards.
class Umgebung {
 public:
  Umgebung(const char* name, const char* wert) : name_(name) {
    const char* alt = std::getenv(name);
    if (alt != nullptr) alt_.reset(new std::string(alt));
    if (wert != nullptr) {
      setenv(name, wert, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Umgebung() {
    if (alt_) {
      setenv(name_, alt_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::unique_ptr<std::string> alt_;
};

}  // namespace testhilfe
}  // namespace tavo

#endif  // TAVO_TESTING_UMGEBUNG_H_
