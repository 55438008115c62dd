// tavo serve over real sockets on loopback: the refusals of foreign Hosts,
// missing Origins and tokens, oversized bodies and heads, slow clients,
// malformed JSON or XML, the policy header on every answer, and the API's
// answers for the form.

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "plugin_pfad.h"
#include "serve/formular_api.h"
#include "serve/server.h"
#include "tavo/fall_leser.h"
#include "tavo/meldungen.h"
#include "tavo/sitzung.h"

namespace {

using nlohmann::json;
using tavo::serve::FormularApi;

// The amounts fit together: 19 % of 1000 is 190.00, and field 83 repeats it. The value of 83 must
// stay the last "190.00" in the text, since a test below finds it by searching from the end.
const char kTypisch[] =
    R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",)"
    R"("fields":[{"name":"09","value":"12345"},{"name":"35","value":"1000"},)"
    R"({"name":"36","value":"190.00"},{"name":"83","value":"190.00"}]})";

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no failure
// here; it shows in the server's answer.
std::string lies(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::ostringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

// One session, API and server serve all tests of the suite, so a test must leave the server able
// to answer the next one. The client is new for each test.
class ServeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tavo::host::FallLeser::initialisiere();
    // As tavo serve does: the page speaks German, and so do the host's messages.
    tavo::host::setSprache(tavo::host::Sprache::kDeutsch);
    // Session, API and server are each built from the one before. A failed ASSERT leaves this
    // function at once, so after a failed load `server_` is still null.
    sitzung_ = new tavo::sitzung::Sitzung;
    std::string fehler;
    ASSERT_TRUE(sitzung_->lade(pluginPfad(), &fehler)) << fehler;
    api_ = new FormularApi(*sitzung_);
    server_ = new tavo::serve::Server(*api_);
    // Port 0 lets the system pick a free port, which the tests then ask for with getPort().
    ASSERT_TRUE(server_->starte(0, &fehler)) << fehler;
  }
  static void TearDownTestSuite() {
    // Torn down against the order of construction, so that nothing goes while something built on
    // it is alive. Deleting a null pointer after a failed set-up does nothing.
    delete server_;
    delete api_;
    delete sitzung_;
  }

  void SetUp() override {
    // Ends the test before its body runs when the set-up of the suite did not get as far as the
    // server.
    ASSERT_NE(nullptr, server_);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->getPort());
    client_->set_connection_timeout(5);
    client_->set_read_timeout(20);
  }

  // The host and port as the client itself addresses them; the Origin of the page is derived from
  // it.
  std::string eigenerHost() const { return "127.0.0.1:" + std::to_string(server_->getPort()); }
  // Both headers are sent by default. A test turns one off to see the server refuse for that
  // reason alone.
  httplib::Headers kopf(bool mitOrigin = true, bool mitToken = true) const {
    httplib::Headers h;
    if (mitOrigin) h.emplace("Origin", "http://" + eigenerHost());
    if (mitToken) h.emplace("X-Tavo-Token", server_->getToken());
    return h;
  }
  httplib::Result post(const std::string& pfad, const std::string& koerper,
                       const httplib::Headers& h) {
    // The content type is JSON for XML bodies too; the tests that load case files go through here
    // as well.
    return client_->Post(pfad.c_str(), h, koerper, "application/json");
  }

  static tavo::sitzung::Sitzung* sitzung_;
  static FormularApi* api_;
  static tavo::serve::Server* server_;
  std::unique_ptr<httplib::Client> client_;
};

tavo::sitzung::Sitzung* ServeTest::sitzung_ = nullptr;
FormularApi* ServeTest::api_ = nullptr;
tavo::serve::Server* ServeTest::server_ = nullptr;

// A raw connection to the server on loopback, for what a well-behaved
// client does not send.
class Roh {
 public:
  // A failed connection is not reported here: callers ask verbunden(), or notice it by an empty
  // answer.
  explicit Roh(int port) : sock_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    verbunden_ = connect(sock_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
  }
  ~Roh() { close(sock_); }
  // A copy would close the same descriptor a second time.
  Roh(const Roh&) = delete;
  Roh& operator=(const Roh&) = delete;

  bool verbunden() const { return verbunden_; }
  // False once the server has closed its side (or refuses to read more).
  bool sende(const std::string& daten) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test program. True means the system took all bytes, not that the server has
    // read them.
    return send(sock_, daten.data(), daten.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(daten.size());
  }
  // What comes until the server closes, at most `sekunden` long.
  std::string lies(int sekunden) {
    std::string alles;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
    char puffer[65536];
    while (std::chrono::steady_clock::now() < ende) {
      pollfd p{sock_, POLLIN, 0};
      // Waits in steps of 100 ms, so the deadline is overrun by little even if nothing arrives.
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = recv(sock_, puffer, sizeof(puffer), 0);
      // Zero is an orderly close, a negative value an error such as a reset. Both end the reading,
      // and what came before is still returned.
      if (n <= 0) break;
      alles.append(puffer, static_cast<std::size_t>(n));
    }
    return alles;
  }
  // Whether the server has closed the connection, looked at without waiting.
  bool geschlossen() {
    char c;
    // Peeking leaves the byte in place. Unread data counts as an open connection, so an answer has
    // to be read with lies() before this can report the close. EAGAIN means that nothing is there
    // yet and the connection stands.
    const ssize_t n = recv(sock_, &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

 private:
  int sock_;
  bool verbunden_ = false;
};

void erwarteRichtlinie(const httplib::Result& r) {
  // Leaves this helper only, not the calling test, so callers that go on to use the answer assert
  // it themselves.
  ASSERT_TRUE(r);
  const std::string csp = r->get_header_value("Content-Security-Policy");
  EXPECT_NE(std::string::npos, csp.find("default-src 'none'")) << r->status;
  EXPECT_NE(std::string::npos, csp.find("script-src 'self'")) << r->status;
  EXPECT_EQ("nosniff", r->get_header_value("X-Content-Type-Options"));
}

TEST_F(ServeTest, PageCarriesTheRunsTokenAndThePolicy) {
  auto r = client_->Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(200, r->status);
  erwarteRichtlinie(r);
  // The token stands in an attribute of the page, from where its script can send it back in
  // X-Tavo-Token.
  EXPECT_NE(std::string::npos, r->body.find("content=\"" + server_->getToken() + "\""));
  // No "@@" may be left in the page that is delivered.
  EXPECT_EQ(std::string::npos, r->body.find("@@"));
  for (const char* pfad : {"/seite.js", "/seite.css"}) {
    auto d = client_->Get(pfad);
    ASSERT_TRUE(d);
    EXPECT_EQ(200, d->status) << pfad;
  }
  // Nothing from the file system: paths outside the page's files are not found.
  for (const char* pfad : {"/../CMakeLists.txt", "/etc/passwd", "/index.html/..", "/x.js"}) {
    auto d = client_->Get(pfad);
    ASSERT_TRUE(d);
    EXPECT_EQ(404, d->status) << pfad;
    erwarteRichtlinie(d);
  }
}

TEST_F(ServeTest, RefusesForeignHostMissingOriginAndToken) {
  // The last entry is the counter-check: with the right Host, Origin and token the same body is
  // accepted, so the refusals above it are not due to the case.
  const struct {
    const char* name;
    httplib::Headers kopf;
    int status;
  } kFaelle[] = {
      {"foreign Host", {{"Host", "evil.example:" + std::to_string(server_->getPort())}}, 403},
      {"other port", {{"Host", "127.0.0.1:1"}}, 403},
      {"no Origin", kopf(false, true), 403},
      {"no token", kopf(true, false), 403},
      {"foreign Origin",
       {{"Origin", "http://evil.example"}, {"X-Tavo-Token", server_->getToken()}},
       403},
      {"cross-site fetch",
       {{"Origin", "http://" + eigenerHost()},
        {"X-Tavo-Token", server_->getToken()},
        {"Sec-Fetch-Site", "cross-site"}},
       403},
      {"own page", kopf(), 200},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    // A connection of its own for each entry keeps one refusal from touching the next request.
    httplib::Client client("127.0.0.1", server_->getPort());
    auto r = client.Post("/api/validate", f.kopf, kTypisch, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(f.status, r->status) << r->body;
    erwarteRichtlinie(r);
    if (f.status != 200) {
      // Refusals carry a JSON object with "error", like the other errors of the API.
      EXPECT_TRUE(json::parse(r->body).contains("error"));
    }
  }
  // A foreign Host is refused for reads as well.
  httplib::Client client("127.0.0.1", server_->getPort());
  auto r = client.Get("/", {{"Host", "rebound.example:" + std::to_string(server_->getPort())}});
  ASSERT_TRUE(r);
  EXPECT_EQ(403, r->status);
}

TEST_F(ServeTest, OversizedBodyGets413) {
  // Blanks suffice, because the size is judged before the content.
  const std::string gross(tavo::serve::kMaxKoerper + 1, ' ');
  auto r = post("/api/validate", gross, kopf());
  ASSERT_TRUE(r);
  EXPECT_EQ(413, r->status);
  erwarteRichtlinie(r);
  EXPECT_TRUE(json::parse(r->body).contains("error"));
  // A body of the largest size is read.
  auto ok = post("/api/validate", std::string(tavo::serve::kMaxKoerper - 2, ' ') + "{}", kopf());
  // kMaxKoerper - 2 blanks and the two characters of "{}" make exactly kMaxKoerper bytes. The
  // answer 400 in place of 413 shows that the body got as far as the check of its content.
  ASSERT_TRUE(ok);
  EXPECT_EQ(400, ok->status);
}

TEST_F(ServeTest, ChunkedBodyGets413AsSoonAsItPassesTheLimit) {
  // A body of kMaxKoerper + 1 bytes in chunks, and one of 256 MiB: refused
  // once the limit is passed, without reading the rest.
  for (const std::size_t laenge : {tavo::serve::kMaxKoerper + 1, std::size_t{256} << 20}) {
    SCOPED_TRACE(laenge);
    std::size_t gesendet = 0;
    auto r = client_->Post(
        "/api/validate", kopf(),
        [&](std::size_t, httplib::DataSink& senke) {
          // Hands over at most 64 KiB per call. When nothing is left the body is ended with
          // success; when a write fails, because the server no longer listens, returning false
          // gives the request up.
          const std::size_t n = std::min<std::size_t>(65536, laenge - gesendet);
          if (n == 0 || !senke.write(std::string(n, ' ').data(), n)) {
            senke.done();
            return n != 0 ? false : true;
          }
          gesendet += n;
          return true;
        },
        "application/json");
    // The connection may break while the client is still writing, and then there is no answer to
    // look at. The bound on the bytes sent below holds in either case.
    if (r) {
      EXPECT_EQ(413, r->status);
      erwarteRichtlinie(r);
    }
    // 64 MiB is a quarter of the large body. The room is needed because bytes waiting in socket
    // buffers count as sent although the server never took them.
    EXPECT_LT(gesendet, std::size_t{64} << 20);
  }
  // Where no body is taken a chunked one is refused before it is read.
  for (const char* anfrage : {"GET /api/arten", "POST /api/unbekannt"}) {
    SCOPED_TRACE(anfrage);
    Roh roh(server_->getPort());
    // The chunk announces hexadecimal 100000, that is 1,048,576 bytes, but 65,536 follow. A server
    // that waited for the rest could not answer in time. Host, Origin and token are right, so the
    // refusal can come from the body alone.
    roh.sende(std::string(anfrage) + " HTTP/1.1\r\nHost: " + eigenerHost() + "\r\nOrigin: http://" +
              eigenerHost() + "\r\nX-Tavo-Token: " + server_->getToken() +
              "\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + std::string(65536, 'x'));
    const std::string antwort = roh.lies(5);
    // Searching backwards from position 0 matches at the very start only, which makes this a test
    // for a prefix.
    EXPECT_EQ(0u, antwort.rfind("HTTP/1.1 400 ", 0)) << antwort.substr(0, 200);
    EXPECT_NE(std::string::npos, antwort.find("takes no body")) << antwort;
  }
  // At the limit a chunked body is read whole: not JSON, so 400.
  std::size_t gesendet = 0;
  auto ok = client_->Post(
      "/api/validate", kopf(),
      [&](std::size_t, httplib::DataSink& senke) {
        // Counts up to exactly kMaxKoerper, the largest size that is still accepted.
        const std::size_t n = std::min<std::size_t>(65536, tavo::serve::kMaxKoerper - gesendet);
        if (n == 0) {
          senke.done();
          return true;
        }
        senke.write(std::string(n, 'x').data(), n);
        gesendet += n;
        return true;
      },
      "application/json");
  ASSERT_TRUE(ok);
  EXPECT_EQ(400, ok->status);
  // The message comes from the JSON parser, so the body did reach it.
  EXPECT_NE(std::string::npos, ok->body.find("kein g\xC3\xBCltiges JSON")) << ok->body;
}

TEST_F(ServeTest, HeadsWithTooManyOrTooLargeHeadersGet431) {
  // The blank line that ends a head is left out, so that further headers can be appended.
  const std::string anfang = "GET /api/arten HTTP/1.1\r\nHost: " + eigenerHost() + "\r\n";
  const auto zeilen = [](int n, std::size_t breite) {
    std::string z;
    for (int i = 0; i < n; ++i)
      z += "X-" + std::to_string(i) + ": " + std::string(breite, 'a') + "\r\n";
    return z;
  };
  // The Host line counts too: 99 more make 100 and pass, 100 more make 101 and fail. The last
  // entry has few lines but much text: with names and line ends its 20 lines come to 66,150 bytes,
  // more than 64 KiB.
  const struct {
    const char* name;
    std::string kopf;
    int status;
  } kFaelle[] = {
      {"99 headers and Host", anfang + zeilen(99, 10) + "\r\n", 200},
      {"101 headers", anfang + zeilen(100, 10) + "\r\n", 431},
      {"1,000,000 headers", anfang + zeilen(1000000, 1) + "\r\n", 431},
      {"65 KiB in 20 headers", anfang + zeilen(20, 3300) + "\r\n", 431},
  };
  for (const auto& f : kFaelle) {
    SCOPED_TRACE(f.name);
    Roh roh(server_->getPort());
    ASSERT_TRUE(roh.verbunden());
    roh.sende(f.kopf);  // may stop short once the server has answered
    const std::string antwort = roh.lies(5);
    EXPECT_EQ(0u, antwort.rfind("HTTP/1.1 " + std::to_string(f.status) + " ", 0))
        << antwort.substr(0, 200);
    if (f.status == 431) {
      EXPECT_NE(std::string::npos, antwort.find("header lines")) << antwort;
      EXPECT_NE(std::string::npos, antwort.find("Content-Security-Policy")) << antwort;
    }
  }
  // Two requests in one write are both answered.
  Roh roh(server_->getPort());
  // The second request asks for the connection to be closed, so lies() returns once both answers
  // are there and need not wait out its five seconds.
  roh.sende(anfang + "\r\n" + anfang + "Connection: close\r\n\r\n");
  const std::string beide = roh.lies(5);
  // Looks for a second status line behind the first. If there is none at all, npos + 1 wraps to 0
  // and the search fails again, as it should.
  EXPECT_NE(std::string::npos, beide.find("HTTP/1.1 200", beide.find("HTTP/1.1 200") + 1)) << beide;
  // After the refused heads an ordinary request must still get through.
  auto r = client_->Get("/api/arten");
  ASSERT_TRUE(r);
  EXPECT_EQ(200, r->status);
}

TEST_F(ServeTest, SlowClientsDoNotStarveANormalOne) {
  // 32 clients sending their heads a byte at a time, twice the workers,
  // while a normal client asks every half second.
  constexpr int kLangsame = 32;
  // Held by pointer, because a Roh can be neither copied nor moved.
  std::vector<std::unique_ptr<Roh>> langsame;
  for (int i = 0; i < kLangsame; ++i) {
    langsame.push_back(std::make_unique<Roh>(server_->getPort()));
    ASSERT_TRUE(langsame.back()->verbunden());
  }
  // No blank line ends this head, so however much of it is sent, it never becomes a whole request.
  const std::string kopf =
      "GET / HTTP/1.1\r\nHost: " + eigenerHost() + "\r\nX-Langsam: " + std::string(200, 'a');
  const auto beginn = std::chrono::steady_clock::now();
  std::size_t stelle = 0;
  int antworten = 0;
  // Twelve seconds are longer than the deadline for a head, so the slow connections have run out
  // when the loop ends.
  while (std::chrono::steady_clock::now() - beginn < std::chrono::seconds(12)) {
    // The result is ignored: towards the end the server has closed these connections and sending
    // fails.
    for (auto& l : langsame) l->sende(kopf.substr(stelle % kopf.size(), 1));
    ++stelle;
    if (stelle % 2 == 0) {
      const auto frage = std::chrono::steady_clock::now();
      // A new connection for each question, since it is the acceptance of new clients that the
      // slow ones could block.
      httplib::Client client("127.0.0.1", server_->getPort());
      client.set_read_timeout(5);
      auto r = client.Get("/api/arten");
      const auto dauer = std::chrono::steady_clock::now() - frage;
      ASSERT_TRUE(r);
      EXPECT_EQ(200, r->status);
      EXPECT_LT(dauer, std::chrono::seconds(1));
      ++antworten;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // A round takes about 250 ms and every second one asks, which gives up to 24 questions in twelve
  // seconds. Twenty leave room for a slow machine.
  EXPECT_GE(antworten, 20);
  // A head not whole within its deadline of ten seconds is refused and the
  // connection closed.
  for (auto& l : langsame) {
    // The answer may be lost: bytes sent after the server has closed provoke a reset, which can
    // discard what was not yet read. An empty text is therefore accepted, but the close is not
    // optional.
    const std::string antwort = l->lies(1);
    EXPECT_TRUE(antwort.empty() || antwort.rfind("HTTP/1.1 408 ", 0) == 0) << antwort;
    EXPECT_TRUE(l->geschlossen());
  }
}

TEST_F(ServeTest, ConnectionsWithoutAHeadAreBounded) {
  // More idle connections than may wait: the oldest are closed, and a
  // normal request is still answered.
  std::vector<std::unique_ptr<Roh>> stumme;
  for (int i = 0; i < 300; ++i) {
    stumme.push_back(std::make_unique<Roh>(server_->getPort()));
    ASSERT_TRUE(stumme.back()->verbunden());
  }
  auto r = client_->Get("/api/arten");
  ASSERT_TRUE(r);
  EXPECT_EQ(200, r->status);
  // Takes away any answer first, since geschlossen() would take unread bytes for an open
  // connection.
  stumme.front()->lies(1);
  EXPECT_TRUE(stumme.front()->geschlossen());
  // The newest connection must survive; closing all idle ones would also have let the normal
  // request through.
  EXPECT_FALSE(stumme.back()->geschlossen());
}

TEST_F(ServeTest, MalformedJsonAndXmlGet400WithAMessage) {
  // The texts are parts of the messages, in UTF-8. Some literals are split after an escape because
  // a hexadecimal escape swallows the hex digits that follow: without the split, the "f" of "fung"
  // would belong to the byte before it. The number 1e400 is correct JSON but beyond the range of a
  // double.
  const struct {
    const char* pfad;
    std::string koerper;
    const char* text;
  } kFaelle[] = {
      {"/api/validate", "{\"unterfallart\":58,",
       "kein g\xC3\xBC"
       "ltiges JSON"},
      {"/api/validate", "",
       "kein g\xC3\xBC"
       "ltiges JSON"},
      {"/api/validate", std::string(200000, '['), "Ebenen verschachtelt"},
      {"/api/validate", R"({"unterfallart":58,"zeitraum":"2011-3","finanzamt":"2801","fields":[]})",
       "zeitraum \"2011-3\" hat nicht sechs Ziffern"},
      {"/api/validate", R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"abc","fields":[]})",
       "finanzamt \"abc\" besteht nicht aus einer bis dreizehn Ziffern"},
      {"/api/validate",
       R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","fields":[)"
       R"({"name":"83","value":"1"},{"name":"83","value":"2"}]})",
       "das Feld \"83\" (index 0, nr1 1, nr2 1) kommt doppelt vor"},
      {"/api/validate", R"({"unterfallart":58,"zeitraum":"203003","finanzamt":"2801","fields":[]})",
       "Unterfallart 58 und Jahr 2030 werden f\xC3\xBCr die Pr\xC3\xBC"
       "fung nicht unterst\xC3\xBCtzt; unterst\xC3\xBCtzt werden Unterfallarten 57 und 58, "
       "Jahre 2008 bis 2013 (Regeln des Plug-ins); Unterfallarten 57 und 58, Jahre 2014 bis 2026 "
       "(eigene Regeln des Hosts)"},
      {"/api/validate", R"({"unterfallart":1e400,"zeitraum":"201103","finanzamt":"2801"})",
       "'unterfallart' enth\xC3\xA4lt eine Zahl au\xC3\x9F"
       "erhalb des Wertebereichs"},
      {"/api/fall", "[]", "JSON-Objekt"},
      {"/api/laden?name=kaputt.xml", "kein XML", "kaputt.xml: Zeile 1: die Datei ist kein XML"},
      {"/api/laden?name=dtd.xml", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><x/>",
       "Markup-Deklaration (\"<!\") vor dem Wurzelelement ist nicht erlaubt"},
  };
  for (const auto& f : kFaelle) {
    // Cut to 60 characters, as one of the bodies is 200,000 brackets long.
    SCOPED_TRACE(std::string(f.pfad) + " " + f.koerper.substr(0, 60));
    auto r = post(f.pfad, f.koerper, kopf());
    ASSERT_TRUE(r);
    EXPECT_EQ(400, r->status);
    erwarteRichtlinie(r);
    const json antwort = json::parse(r->body);
    // An answer without "error" yields an empty text here and fails the comparison.
    EXPECT_NE(std::string::npos, antwort.value("error", "").find(f.text)) << r->body;
  }
}

// The names of an object's members in order, those of its findings too.
std::vector<std::string> getMitglieder(const nlohmann::ordered_json& objekt) {
  // Relies on ordered_json, which keeps members as they were written; the plain json type sorts
  // them by name and would hide a changed order.
  std::vector<std::string> namen;
  for (const auto& m : objekt.items()) namen.push_back(m.key());
  for (const auto& b : objekt.value("findings", nlohmann::ordered_json::array())) {
    for (const auto& m : b.items()) namen.push_back("findings." + m.key());
  }
  return namen;
}

TEST_F(ServeTest, ValidateAnswersLikeAValidateJsonLine) {
  auto r = post("/api/validate", kTypisch, kopf());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  const json typisch = json::parse(r->body);
  EXPECT_EQ(0, typisch["result"]);
  EXPECT_TRUE(typisch["findings"].empty());

  std::string komma = kTypisch;
  // The last "190.00" belongs to field 83; field 36 keeps its value. The comma is what the finding
  // expected below is about.
  komma.replace(komma.rfind("190.00"), 6, "1900,00");
  r = post("/api/validate", komma, kopf());
  ASSERT_TRUE(r);
  const nlohmann::ordered_json antwort = nlohmann::ordered_json::parse(r->body);
  ASSERT_FALSE(antwort["findings"].empty());
  EXPECT_EQ("Kennzahl_Dezimalpunkt_fehlt", antwort["findings"][0]["key"]);
  EXPECT_EQ("83", antwort["findings"][0]["field"]);

  // The same case saved as a case file and given to `tavo validate --format
  // json`: the same members in the same order, the same findings.
  auto datei = post("/api/fall", komma, kopf());
  ASSERT_TRUE(datei);
  // A writable array, because mkstemp puts the real name in place of the six X.
  char pfad[] = "/tmp/serve_e2e_XXXXXX";
  const int fd = mkstemp(pfad);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(static_cast<ssize_t>(datei->body.size()),
            write(fd, datei->body.data(), datei->body.size()));
  close(fd);
  const std::string befehl = std::string("'") + PLAUSA_TAVO + "' --plugin '" + pluginPfad() +
                             "' validate --format json " + pfad;
  std::FILE* aus = popen(befehl.c_str(), "r");
  ASSERT_NE(nullptr, aus);
  std::string zeile;
  char puffer[4096];
  while (std::fgets(puffer, sizeof(puffer), aus) != nullptr) zeile += puffer;
  // Waits for the program to end, so the file is removed after it has been read.
  pclose(aus);
  unlink(pfad);
  // Parses the output as one document, which fits a file with a single case.
  nlohmann::ordered_json erwartet = nlohmann::ordered_json::parse(zeile);
  EXPECT_EQ(getMitglieder(erwartet), getMitglieder(antwort));
  // The one member that must differ: the program names the temporary file. It is evened out so
  // that the whole objects can be compared.
  erwartet["file"] = antwort["file"];
  EXPECT_EQ(erwartet, antwort);
}

TEST_F(ServeTest, FormFollowsTemplateAndFieldInformation) {
  auto r = client_->Get("/api/formular?unterfallart=58&zeitraum=201103");
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  const json formular = json::parse(r->body);
  std::map<std::string, json> felder;
  std::map<std::string, std::string> zeilen, titel;
  for (const json& a : formular["abschnitte"]) {
    for (const json& z : a["zeilen"]) {
      for (const json& f : z["felder"]) {
        // Names are the keys of the three maps, so a field shown a second time would overwrite the
        // first unnoticed.
        EXPECT_EQ(0u, felder.count(f["name"])) << "shown twice: " << f["name"];
        felder[f["name"]] = f;
        zeilen[f["name"]] = z["text"];
        titel[f["name"]] = a["titel"];
      }
    }
  }
  // Headings and row texts are the template's, in UTF-8.
  EXPECT_EQ("Andere Steuerbetr\u00e4ge", titel["83"]);
  EXPECT_EQ(0u, zeilen["83"].find("Verbleibende Umsatzsteuer-Vorauszahlung")) << zeilen["83"];
  EXPECT_EQ("zu anderen Steuers\u00e4tzen", zeilen["35"]);
  EXPECT_EQ("Ort", zeilen["BERATER_ORT"]);
  // The kinds of input the page has to tell apart: amounts with cents, whole euros, a box to tick
  // and free text, each with the length the field information allows.
  const struct {
    const char* name;
    const char* art;
    int laenge;
  } kFelder[] = {
      {"83", "betrag", 13}, {"35", "euro", 13}, {"10", "ankreuz", 1}, {"09", "text", 95}};
  for (const auto& f : kFelder) {
    SCOPED_TRACE(f.name);
    // Checked before the map is indexed, since operator[] would add an empty entry for a name that
    // is not there.
    ASSERT_EQ(1u, felder.count(f.name));
    EXPECT_EQ(f.art, felder[f.name]["art"]);
    EXPECT_EQ(f.laenge, felder[f.name]["maxLaenge"]);
  }
  // Kz 38 belongs to kind 57 only.
  EXPECT_EQ(0u, felder.count("38"));
  // Each input carries the template's label; the amounts the print computes
  // stand in their rows, to be shown, not filled in.
  EXPECT_EQ("Steuerpflichtige Ums\u00e4tze: zum Steuersatz von 19 %", felder["81"]["bezeichnung"]);
  EXPECT_EQ("Steuernummer", felder["SATZ_4_STEUERNUMMER"]["bezeichnung"]);
  // These names are no Kennzahlen but amounts computed by the print, hence the kind "berechnet".
  const std::pair<const char*, const char*> kBerechnet[] = {
      {"steuer81", "zum Steuersatz von 19 %"},
      {"uebertrag1", "\u00dcbertrag"},
      {"umsatzsteuer", "Umsatzsteuer"},
      {"verbleibend", "Verbleibender Betrag"}};
  for (const auto& [name, zeile] : kBerechnet) {
    SCOPED_TRACE(name);
    ASSERT_EQ(1u, felder.count(name));
    EXPECT_EQ("berechnet", felder[name]["art"]);
    EXPECT_EQ(zeile, zeilen[name]);
  }

  // All four are well formed but have no form: an unknown kind, a year past the last one, a period
  // 19, and kind 57 with a month. They give 404, whereas a period that cannot be read gives 400
  // below.
  for (const char* frage : {"unterfallart=59&zeitraum=201103", "unterfallart=58&zeitraum=202703",
                            "unterfallart=58&zeitraum=201119", "unterfallart=57&zeitraum=201103"}) {
    auto n = client_->Get((std::string("/api/formular?") + frage).c_str());
    ASSERT_TRUE(n);
    EXPECT_EQ(404, n->status) << frage;
  }
  auto k = client_->Get("/api/formular?unterfallart=58&zeitraum=x");
  ASSERT_TRUE(k);
  EXPECT_EQ(400, k->status);
}

TEST_F(ServeTest, RechnungCarriesTheAmountsThePrintComputes) {
  const char kFall[] =
      R"({"unterfallart":58,"zeitraum":"201103","finanzamt":"2801","version":"201101",)"
      R"("fields":[{"name":"09","value":"12345"},{"name":"81","value":"10000"},)"
      R"({"name":"86","value":"2000"},{"name":"66","value":"1500.00"},)"
      R"({"name":"83","value":"540.00"}]})";
  auto r = post("/api/rechnung", kFall, kopf());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  const json antwort = json::parse(r->body);
  std::map<std::string, json> druck;
  // Kept as JSON values, because an amount that was not computed is null and not zero.
  for (const json& b : antwort["druck"]) druck[b["name"]] = b["cent"];
  // 19 % of 10000 is 1900.00, or 190000 cent; 2000 gives 140.00 at 7 %. Together they make the
  // 204000 of the carried-over sum and of the tax. Taking off the 1500.00 of field 66 leaves
  // 540.00, the 54000 cent that field 83 also states.
  EXPECT_EQ(190000, druck["steuer81"]);
  EXPECT_EQ(14000, druck["steuer86"]);
  EXPECT_EQ(204000, druck["uebertrag1"]);
  EXPECT_EQ(204000, druck["umsatzsteuer"]);
  EXPECT_EQ(54000, druck["verbleibend"]);
  // at() throws for a name that is not there. Indexing would add a null entry and let the check
  // pass.
  EXPECT_TRUE(druck.at("steuer89").is_null());  // no base, no tax
  // The print and the host's arithmetic agree on the remaining amount.
  EXPECT_EQ(antwort["arithmetic"]["computed"], druck["verbleibend"]);
}

TEST_F(ServeTest, LoadsACaseFileIntoResultsAndTheForm) {
  auto r = post("/api/laden?name=typische_fehler.xml",
                lies(std::string(PLAUSA_BEISPIELE) + "/typische_fehler.xml"), kopf());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  const json viele = json::parse(r->body);
  ASSERT_EQ(8u, viele["results"].size());
  EXPECT_EQ("Kennzahl_Dezimalpunkt_fehlt", viele["results"][0]["findings"][0]["key"]);
  // A case that cannot be checked gets an error in its place, and the other results still come.
  EXPECT_TRUE(viele["results"][6].contains("error"));
  // With several cases in a file there is no single one to fill the form with.
  EXPECT_TRUE(viele["fall"].is_null());

  r = post("/api/laden?name=monat.xml",
           lies(std::string(PLAUSA_BEISPIELE) + "/ustva_monat_2011.xml"), kopf());
  ASSERT_TRUE(r);
  const json einer = json::parse(r->body);
  ASSERT_EQ(1u, einer["results"].size());
  EXPECT_EQ("201103", einer["fall"]["zeitraum"]);
  EXPECT_EQ("12345", einer["fall"]["fields"][0]["value"]);

  // Saved again, the case file reads back to the same case.
  r = post("/api/fall", einer["fall"].dump(), kopf());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  EXPECT_NE(std::string::npos, r->get_header_value("Content-Disposition").find("attachment"));
  auto zurueck = post("/api/laden?name=gespeichert.xml", r->body, kopf());
  ASSERT_TRUE(zurueck);
  // Compares the cases as read, so the saved file may be laid out differently from the one loaded
  // first.
  EXPECT_EQ(einer["fall"], json::parse(zurueck->body)["fall"]);

  // A transfer file as an accounting program writes it fills the form too.
  r = post("/api/laden?name=quartal.xml",
           lies(std::string(PLAUSA_BEISPIELE) + "/transfer/quartal_2011.xml"), kopf());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  const json uebertragen = json::parse(r->body);
  ASSERT_EQ(1u, uebertragen["results"].size());
  EXPECT_EQ(0, uebertragen["results"][0]["result"]);
  EXPECT_EQ("201143", uebertragen["fall"]["zeitraum"]);
}

TEST_F(ServeTest, PrintsThePdfOfACase) {
  // GET with the case in the query, as a link would; POST with it as the body.
  httplib::Params frage = {{"fall", kTypisch}};
  // The client encodes the JSON for the query. Neither Origin nor token is sent, as a link could
  // not send them either.
  auto r = client_->Get("/api/print", frage, httplib::Headers());
  ASSERT_TRUE(r);
  ASSERT_EQ(200, r->status) << r->body;
  EXPECT_EQ(0u, r->body.rfind("%PDF-", 0));
  EXPECT_EQ("application/pdf", r->get_header_value("Content-Type"));
  erwarteRichtlinie(r);
  auto p = post("/api/print", kTypisch, kopf());
  ASSERT_TRUE(p);
  EXPECT_EQ(200, p->status);
  EXPECT_EQ(0u, p->body.rfind("%PDF-", 0));
  // %7B is an opening brace, so the case is JSON that breaks off.
  auto k = client_->Get("/api/print?fall=%7B");
  ASSERT_TRUE(k);
  EXPECT_EQ(400, k->status);
  // A return of the host's years: its overview.
  auto h = post("/api/print",
                R"({"unterfallart":58,"zeitraum":"202503","finanzamt":"2801","version":"2025",)"
                R"("fields":[{"name":"81","value":"1000"},{"name":"83","value":"190.00"}]})",
                kopf());
  ASSERT_TRUE(h);
  EXPECT_EQ(200, h->status) << h->body;
  EXPECT_EQ(0u, h->body.rfind("%PDF-", 0));
}

// The host's years (2014 to 2026): offered, laid out from the year table,
// checked by the host's own rules.
TEST_F(ServeTest, LaterYearsFromTheYearTable) {
  auto arten = client_->Get("/api/arten");
  ASSERT_TRUE(arten);
  const json jahre = json::parse(arten->body)["arten"][0]["jahre"];
  // 2008 to 2026 without a gap: six years checked by the plug-in's rules and thirteen by the
  // host's.
  EXPECT_EQ(19u, jahre.size());
  EXPECT_EQ(2026, jahre.back());
  auto f = client_->Get("/api/formular?unterfallart=58&zeitraum=202603");
  ASSERT_TRUE(f);
  ASSERT_EQ(200, f->status) << f->body;
  const json formular = json::parse(f->body);
  EXPECT_EQ("host", formular["quelle"]);
  EXPECT_FALSE(formular["abgeleitet"].get<bool>());
  bool gefunden = false;
  for (const json& abschnitt : formular["abschnitte"]) {
    for (const json& zeile : abschnitt["zeilen"]) {
      if (zeile["nummer"] != "16") continue;
      gefunden = true;
      ASSERT_EQ(2u, zeile["felder"].size());  // Kz 35 and its tax Kz 36 on one line
      EXPECT_EQ("euro", zeile["felder"][0]["art"]);
      EXPECT_EQ("betrag", zeile["felder"][1]["art"]);
    }
  }
  EXPECT_TRUE(gefunden) << f->body;
  auto v = post("/api/validate",
                R"({"unterfallart":58,"zeitraum":"202003","finanzamt":"2801",)"
                R"("fields":[{"name":"35","value":"100"},{"name":"83","value":"0.00"}]})",
                kopf());
  ASSERT_TRUE(v);
  ASSERT_EQ(200, v->status) << v->body;
  const json antwort = json::parse(v->body);
  EXPECT_EQ("host", antwort["rules"]);
  EXPECT_TRUE(antwort["inferred"].get<bool>());
  // Field 35 has a base of 100 but field 36 with its tax is absent, and that is the first finding.
  // The year 2020 is marked as inferred, unlike the form of 2026 above.
  EXPECT_EQ("Regel_Steuer_fehlt", antwort["findings"][0]["key"]);
}

TEST_F(ServeTest, APortInUseIsAnError) {
  // Shares the API with the running server and asks for the port that one holds. The start has to
  // fail with a message and must not take the port over.
  tavo::serve::Server zweiter(*api_);
  std::string fehler;
  EXPECT_FALSE(zweiter.starte(server_->getPort(), &fehler));
  EXPECT_NE(std::string::npos, fehler.find("in use")) << fehler;
}

}  // namespace
