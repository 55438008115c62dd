/*
 * Decides whether a request may be answered, and makes and compares the token that state-changing
 * requests carry. The checks run from host to fetch site, method, origin and token, and the first
 * that fails sets the status and text. GET and HEAD pass after the first two. An empty Abweisung,
 * status 0, lets the request through.
 */
#include "serve/sicherheit.h"
#include "tavo/meldungen.h"

#include <sys/random.h>

#include <cerrno>
#include <utility>

namespace tavo {
namespace serve {

const char kInhaltsRichtlinie[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'";

Wache::Wache(int port, std::string token) : port_(port), token_(std::move(token)) {}

bool Wache::istEigenerHost(const std::string& host) const {
  const std::string port = ":" + std::to_string(port_);
  // Whole strings are compared, so case, a trailing dot or a missing port makes a host foreign.
  for (const char* name : {"127.0.0.1", "[::1]", "localhost"}) {
    if (host == name + port) return true;
  }
  return false;
}

Abweisung Wache::pruefe(const Anfrage& a) const {
  if (!istEigenerHost(a.host)) {
    return {403, tavo::host::formatMeldung(tavo::host::Meldung::kFremderHost)};
  }
  // An empty fetchSite passes here, as a client may send no such header.
  if (a.fetchSite == "cross-site" || a.fetchSite == "same-site") {
    return {403, tavo::host::formatMeldung(tavo::host::Meldung::kFremdeSeite)};
  }
  if (a.methode == "GET" || a.methode == "HEAD") return {};
  if (a.methode != "POST")
    return {405, tavo::host::formatMeldung(tavo::host::Meldung::kMethodeNichtErlaubt)};
  const std::string prefix = "http://";
  // The prefix test comes first: substr would throw on an origin shorter than seven characters.
  // The origin must also repeat the Host, so localhost does not match 127.0.0.1.
  if (a.origin.compare(0, prefix.size(), prefix) != 0 ||
      !istEigenerHost(a.origin.substr(prefix.size())) || a.origin.substr(prefix.size()) != a.host) {
    return {403, tavo::host::formatMeldung(tavo::host::Meldung::kOhneOrigin)};
  }
  // Two empty strings compare equal, so an empty token_ has to be refused separately.
  if (token_.empty() || !gleichKonstant(a.token, token_)) {
    return {403, tavo::host::formatMeldung(tavo::host::Meldung::kOhneToken)};
  }
  return {};
}

bool erzeugeToken(std::string* token) {
  unsigned char bytes[16];
  std::size_t gelesen = 0;
  while (gelesen < sizeof(bytes)) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal; the loop goes on
    // from what it has.
    const ssize_t n = ::getrandom(bytes + gelesen, sizeof(bytes) - gelesen, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    gelesen += static_cast<std::size_t>(n);
  }
  static const char kZiffern[] = "0123456789abcdef";
  token->clear();
  // High half first: byte 0xa7 becomes "a7", so 16 bytes give 32 digits.
  for (unsigned char b : bytes) {
    *token += kZiffern[b >> 4];
    *token += kZiffern[b & 15];
  }
  return true;
}

bool gleichKonstant(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char unterschied = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Differences are gathered without an early exit; only unequal lengths return at once.
    unterschied |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return unterschied == 0;
}

}  // namespace serve
}  // namespace tavo
