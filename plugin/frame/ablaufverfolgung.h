#ifndef PLAUSA_FRAME_ABLAUFVERFOLGUNG_H_
#define PLAUSA_FRAME_ABLAUFVERFOLGUNG_H_

#include <string>

namespace tavo {
namespace tools {
class Logger;
}
}  // namespace tavo

namespace tavo {
namespace pluginbasis {
namespace intern {

// The logger category of the exports.
inline constexpr char kPluginKategorie[] = "tavo.check.plausa.PlausaPlugin";

// Writes the entry and exit trace lines of one operation:
//
//   void f() {
//     Ablaufverfolgung spur(kPluginKategorie, "PlausaPlugin::f");
//     ...  // the work
//   }
//
// The constructor asks the host for the logger of `kategorie` and, when there
// is one enabled for level 1, writes "Einstieg >>" label "<< {{"; the
// destructor writes "}} Ausstieg >>" label "<<" the same way. When the
// operation leaves by an exception, no exit line is written. Lines are
// composed with the classic locale. Lives on the stack of one call.
class Ablaufverfolgung {
 public:
  Ablaufverfolgung(const char* kategorie, std::string label);
  ~Ablaufverfolgung();
  Ablaufverfolgung(const Ablaufverfolgung&) = delete;
  Ablaufverfolgung& operator=(const Ablaufverfolgung&) = delete;

  // The two lines as they are written.
  static std::string eintrittsZeile(const std::string& label);
  static std::string austrittsZeile(const std::string& label);
  // For callers that hold their logger and trace by hand: write the entry or
  // exit line of `label` to `logger` (host-owned; null: nothing) when it is
  // enabled for level 1, and compose the line only then.
  static void schreibeEintritt(tavo::tools::Logger* logger, const char* label);
  static void schreibeAustritt(tavo::tools::Logger* logger, const char* label);

 private:
  tavo::tools::Logger* logger_;  // host-owned; null: no tracing
  std::string label_;
  int ausnahmen_;  // exceptions in flight at construction
};

}  // namespace intern
}  // namespace pluginbasis
}  // namespace tavo

#endif  // PLAUSA_FRAME_ABLAUFVERFOLGUNG_H_
