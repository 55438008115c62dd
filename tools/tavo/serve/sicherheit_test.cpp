/*
 * Tests the request checks and the token functions without a server. The two table tests build a
 * Wache for port 8058 and compare the status of pruefe with the expected one, where 0 means
 * passed. The other tests cover a Wache without a token and the form of generated tokens.
 */
#include "serve/sicherheit.h"

#include <gtest/gtest.h>

namespace tavo {
namespace serve {
namespace {

const char kToken[] = "0123456789abcdef0123456789abcdef";

TEST(WacheTest, AcceptsOnlyItsOwnLoopbackHost) {
  const Wache wache(8058, kToken);
  const struct {
    const char* host;
    bool eigen;
  } kFaelle[] = {
      {"127.0.0.1:8058", true},   {"[::1]:8058", true},       {"localhost:8058", true},
      {"127.0.0.1:8059", false},  {"127.0.0.1", false},       {"evil.example:8058", false},
      {"127.0.0.2:8058", false},  {"localhost.:8058", false}, {"", false},
      {"127.0.0.1:80580", false}, {"LOCALHOST:8058", false},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.host);
    EXPECT_EQ(f.eigen, wache.istEigenerHost(f.host));
    // Only method and host are set, so a 403 can come from nothing but the host check.
    Anfrage a;
    a.methode = "GET";
    a.host = f.host;
    EXPECT_EQ(f.eigen ? 0 : 403, wache.pruefe(a).status);
  }
}

TEST(WacheTest, StateChangingRequestsNeedOwnOriginAndToken) {
  const Wache wache(8058, kToken);
  // Most refused rows spoil one part of a request that would otherwise pass, which ties the status
  // to a single rule. One token differs only in its last digit, so the comparison has to reach the
  // end.
  const struct {
    const char* methode;
    const char* host;
    const char* origin;
    const char* fetchSite;
    const char* token;
    int status;
  } kFaelle[] = {
      {"POST", "127.0.0.1:8058", "http://127.0.0.1:8058", "same-origin", kToken, 0},
      {"POST", "[::1]:8058", "http://[::1]:8058", "", kToken, 0},
      {"POST", "127.0.0.1:8058", "", "", kToken, 403},                       // no Origin
      {"POST", "127.0.0.1:8058", "null", "", kToken, 403},                   // opaque origin
      {"POST", "127.0.0.1:8058", "http://evil.example", "", kToken, 403},    // other site
      {"POST", "127.0.0.1:8058", "http://127.0.0.1:9999", "", kToken, 403},  // other port
      {"POST", "127.0.0.1:8058", "https://127.0.0.1:8058", "", kToken, 403},
      {"POST", "127.0.0.1:8058", "http://localhost:8058", "", kToken, 403},  // not the Host
      {"POST", "127.0.0.1:8058", "http://127.0.0.1:8058", "", "", 403},      // no token
      {"POST", "127.0.0.1:8058", "http://127.0.0.1:8058", "", "0123456789abcdef0123456789abcdee",
       403},
      {"POST", "127.0.0.1:8058", "http://127.0.0.1:8058", "cross-site", kToken, 403},
      {"GET", "127.0.0.1:8058", "", "cross-site", "", 403},
      {"GET", "127.0.0.1:8058", "http://evil.example", "", "", 0},  // reads are not refused
      {"PUT", "127.0.0.1:8058", "http://127.0.0.1:8058", "", kToken, 405},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(std::string(f.methode) + " " + f.origin + " " + f.fetchSite + " " + f.token);
    // The values are assigned by position and must follow the member order of Anfrage.
    const Anfrage a{f.methode, f.host, f.origin, f.fetchSite, f.token};
    EXPECT_EQ(f.status, wache.pruefe(a).status);
  }
}

TEST(WacheTest, NoTokenMeansNoStateChange) {
  const Wache wache(8058, "");
  // Both tokens are empty and would compare equal; the host and origin are right, so only the
  // check for an empty token_ refuses this.
  const Anfrage a{"POST", "127.0.0.1:8058", "http://127.0.0.1:8058", "", ""};
  EXPECT_EQ(403, wache.pruefe(a).status);
}

TEST(TokenTest, IsRandomHex) {
  std::string a, b;
  ASSERT_TRUE(erzeugeToken(&a));
  ASSERT_TRUE(erzeugeToken(&b));
  EXPECT_EQ(32u, a.size());
  EXPECT_EQ(std::string::npos, a.find_first_not_of("0123456789abcdef"));
  // Two equal tokens of 128 random bits are too unlikely to make this test fail by chance.
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace serve
}  // namespace tavo
