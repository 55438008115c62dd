#ifndef TAVO_TOOLS_SERVE_SICHERHEIT_H_
#define TAVO_TOOLS_SERVE_SICHERHEIT_H_

#include <string>

namespace tavo {
namespace serve {

// The rules every request to `tavo serve` passes before it is answered. The
// server listens on loopback only; these rules keep other web pages that the
// person has open from using it:
// - the Host header must name the server's own loopback address and port
//   (a page that rebinds its own name to 127.0.0.1 sends its name instead);
// - a request sent by the browser on behalf of another site
//   (Sec-Fetch-Site: cross-site or same-site) is refused;
// - a request that changes state (POST) must come from the page itself: an
//   Origin of the server's own address and the run's token, which only the
//   page receives.

// Bodies above this size are refused with 413 (a case file of a few
// thousand cases fits).
constexpr std::size_t kMaxKoerper = 8 * 1024 * 1024;

// The Content-Security-Policy of every response: the page's own script,
// style, images and requests only; no frames, plug-ins or forms elsewhere.
extern const char kInhaltsRichtlinie[];

// What a request brings for the checks; empty texts for absent headers.
struct Anfrage {
  std::string methode;
  std::string host;
  std::string origin;
  std::string fetchSite;  // Sec-Fetch-Site
  std::string token;      // X-Tavo-Token
};

// The answer of a refused request.
struct Abweisung {
  int status = 0;  // 0: the request may pass
  std::string text;
};

class Wache {
 public:
  // `port` is the port the server listens on, `token` the run's token.
  Wache(int port, std::string token);

  Abweisung pruefe(const Anfrage& anfrage) const;

  // True when `host` is one of 127.0.0.1, [::1] or localhost with the port.
  bool istEigenerHost(const std::string& host) const;
  const std::string& getToken() const { return token_; }

 private:
  int port_;
  std::string token_;
};

// A new random token of 32 hexadecimal digits from the kernel's random
// source; false when that source failed.
bool erzeugeToken(std::string* token);

// True when `a` and `b` are equal, in time that does not depend on where
// they differ.
bool gleichKonstant(const std::string& a, const std::string& b);

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_SICHERHEIT_H_
