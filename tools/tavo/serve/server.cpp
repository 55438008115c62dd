#include "serve/server.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "serve/seite.h"
#include "tavo/meldungen.h"

namespace tavo {
namespace serve {

namespace {

// Placeholder in index.html for the run's token.
constexpr char kTokenPlatzhalter[] = "@@TAVO_TOKEN@@";

// The download name goes between the quotes unchanged, so it must hold no quotes or line breaks;
// the API sets fixed names.
void setzeAntwort(httplib::Response& res, const Antwort& a) {
  res.status = a.status;
  if (!a.dateiname.empty()) {
    res.set_header("Content-Disposition", "attachment; filename=\"" + a.dateiname + "\"");
  }
  res.set_content(a.koerper, a.typ.c_str());
}

std::string getKoerperText(int status) {
  switch (status) {
    case 400: return tavo::host::formatMeldung(tavo::host::Meldung::kAnfrageFehlerhaft);
    case 404: return tavo::host::formatMeldung(tavo::host::Meldung::kNichtGefunden);
    case 405: return tavo::host::formatMeldung(tavo::host::Meldung::kMethodeNichtErlaubt);
    case 413:
      return tavo::host::formatMeldung(tavo::host::Meldung::kKoerperZuGross,
                                       {std::to_string(kMaxKoerper)});
    case 414: return tavo::host::formatMeldung(tavo::host::Meldung::kAnfragezeileZuLang);
    case 431: return tavo::host::formatMeldung(tavo::host::Meldung::kKopfZuGross);
    default: return tavo::host::formatMeldung(tavo::host::Meldung::kAnfrageFehlgeschlagen);
  }
}

// The headers of every answer.
const httplib::Headers& getStandardKoepfe() {
  static const httplib::Headers kKoepfe = {
      {"Content-Security-Policy", kInhaltsRichtlinie},
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
      {"Cross-Origin-Resource-Policy", "same-origin"},
      {"Cache-Control", "no-store"},
  };
  return kKoepfe;
}

// The reason phrase of the refusals made before a request reaches the library.
const char* getGrund(int status) {
  switch (status) {
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    default: return "Bad Request";
  }
}

// A whole answer that closes the connection, for the refusals made before
// the library sees a request.
std::string getAbweisung(int status, const std::string& text) {
  const Antwort a = FormularApi::fehler(status, text);
  std::string aus = "HTTP/1.1 " + std::to_string(status) + " " + getGrund(status) +
                    "\r\nConnection: close\r\nContent-Type: " + a.typ +
                    "\r\nContent-Length: " + std::to_string(a.koerper.size()) + "\r\n";
  for (const auto& k : getStandardKoepfe()) aus += k.first + ": " + k.second + "\r\n";
  return aus + "\r\n" + a.koerper;
}

// Whether a request reads its body through leseKoerper.
bool nimmtKoerper(const std::string& methode, const std::string& pfad) {
  return methode == "POST" && (pfad == "/api/validate" || pfad == "/api/rechnung" ||
                               pfad == "/api/laden" || pfad == "/api/fall" || pfad == "/api/print");
}

// Reads the body of a request into `koerper`; false, with the refusal set,
// when it passes kMaxKoerper (chunked bodies are counted as they come) or
// breaks off. The rest of the body is left unread: the answer closes the
// connection.
bool leseKoerper(const httplib::ContentReader& leser, httplib::Response& res,
                 std::string* koerper) {
  bool zuGross = false;
  const bool gelesen = leser([&](const char* daten, std::size_t laenge) {
    if (laenge > kMaxKoerper - koerper->size()) {
      zuGross = true;
      return false;
    }
    koerper->append(daten, laenge);
    return true;
  });
  if (gelesen) return true;
  const int status = zuGross || res.status == 413 ? 413 : 400;
  res.set_header("Connection", "close");
  setzeAntwort(res, FormularApi::fehler(status, getKoerperText(status)));
  return false;
}

// The connection settings: limits and the headers every response carries
// (threads, deadlines and keeping alive are the Empfang's).
void stelleVerbindungEin(httplib::Server& server) {
  server.set_payload_max_length(kMaxKoerper);
  server.set_tcp_nodelay(true);
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, with
  // which a second server on a port in use would share it silently.
  server.set_socket_options([](socket_t sock) {
    int ja = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof(ja));
  });
  server.set_default_headers(getStandardKoepfe());
}

}  // namespace

// Opens nothing yet; ports and threads come with starte.
Server::Server(const FormularApi& api) : api_(api) {}

// The order matters: warte joins threads that end only after stoppe, and destroying a joinable
// std::thread would terminate the program.
Server::~Server() {
  stoppe();
  warte();
}

void Server::richteEin(httplib::Server& server) {
  stelleVerbindungEin(server);
  richtePruefungEin(server);
  richteSeiteEin(server);
  richteApiEin(server);
}

void Server::richtePruefungEin(httplib::Server& server) {
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    Anfrage a;
    a.methode = req.method;
    a.host = req.get_header_value("Host");
    a.origin = req.get_header_value("Origin");
    a.fetchSite = req.get_header_value("Sec-Fetch-Site");
    a.token = req.get_header_value("X-Tavo-Token");
    Abweisung abweisung = wache_->pruefe(a);
    // The library would read a chunked body whole for a request that takes
    // none: only the API's POST requests count what they read.
    if (abweisung.status == 0 && !nimmtKoerper(req.method, req.path) &&
        req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) {
      abweisung = {400, "this request takes no body"};
    }
    if (abweisung.status == 0) return httplib::Server::HandlerResponse::Unhandled;
    // The body of a refused request is not read: close the connection.
    res.set_header("Connection", "close");
    setzeAntwort(res, FormularApi::fehler(abweisung.status, abweisung.text));
    return httplib::Server::HandlerResponse::Handled;
  });
  // Answers of the library itself (413, 404, a malformed request) get a
  // JSON body, like every other refusal.
  const httplib::Server::HandlerWithResponse fehlerText = [](const httplib::Request&,
                                                             httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    setzeAntwort(res, FormularApi::fehler(res.status, getKoerperText(res.status)));
    return httplib::Server::HandlerResponse::Handled;
  };
  server.set_error_handler(fehlerText);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                  std::exception_ptr) {
    setzeAntwort(res, FormularApi::fehler(
                          500, tavo::host::formatMeldung(tavo::host::Meldung::kFehlerImServer)));
  });
}

void Server::richteSeiteEin(httplib::Server& server) {
  const auto datei = [this](const httplib::Request& req, httplib::Response& res) {
    const SeitenDatei* d = findeSeitenDatei(req.path == "/" ? "/index.html" : req.path);
    if (d == nullptr) {
      setzeAntwort(res, FormularApi::fehler(
                            404, tavo::host::formatMeldung(tavo::host::Meldung::kNichtGefunden)));
      return;
    }
    std::string inhalt(reinterpret_cast<const char*>(d->daten), d->laenge);
    const std::size_t platz = inhalt.find(kTokenPlatzhalter);
    if (platz != std::string::npos) {
      inhalt.replace(platz, sizeof(kTokenPlatzhalter) - 1, token_);
    }
    res.set_content(inhalt, d->typ);
  };
  server.Get("/", datei);
  // Browsers ask for it; the page has none.
  server.Get("/favicon.ico",
             [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  server.Get(R"(/[a-z_]+\.(html|css|js))", datei);
}

void Server::richteApiEin(httplib::Server& server) {
  server.Get("/api/arten", [this](const httplib::Request&, httplib::Response& res) {
    setzeAntwort(res, api_.getArten());
  });
  server.Get("/api/formular", [this](const httplib::Request& req, httplib::Response& res) {
    setzeAntwort(res, api_.getFormular(req.get_param_value("unterfallart"),
                                       req.get_param_value("zeitraum")));
  });
  server.Post("/api/validate", [this](const httplib::Request&, httplib::Response& res,
                                      const httplib::ContentReader& leser) {
    std::string koerper;
    if (leseKoerper(leser, res, &koerper)) setzeAntwort(res, api_.validiere(koerper));
  });
  server.Post("/api/rechnung", [this](const httplib::Request&, httplib::Response& res,
                                      const httplib::ContentReader& leser) {
    std::string koerper;
    if (leseKoerper(leser, res, &koerper)) setzeAntwort(res, api_.rechne(koerper));
  });
  server.Post("/api/laden", [this](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& leser) {
    std::string koerper;
    if (!leseKoerper(leser, res, &koerper)) return;
    const std::string name = req.get_param_value("name");
    setzeAntwort(res, api_.ladeDatei(name.empty() ? "upload.xml" : name, koerper));
  });
  server.Post("/api/fall", [this](const httplib::Request&, httplib::Response& res,
                                  const httplib::ContentReader& leser) {
    std::string koerper;
    if (leseKoerper(leser, res, &koerper)) setzeAntwort(res, api_.getFallDatei(koerper));
  });
  server.Get("/api/print", [this](const httplib::Request& req, httplib::Response& res) {
    setzeAntwort(res, api_.drucke(req.get_param_value("fall")));
  });
  // The same with the case as the body: a fully filled form can outgrow the
  // length of a request line.
  server.Post("/api/print", [this](const httplib::Request&, httplib::Response& res,
                                   const httplib::ContentReader& leser) {
    std::string koerper;
    if (leseKoerper(leser, res, &koerper)) setzeAntwort(res, api_.drucke(koerper));
  });
}

bool Server::starte(int port, std::string* fehler) {
  if (!erzeugeToken(&token_)) {
    *fehler = "no random token can be made for this run";
    return false;
  }
  Empfang::Grenzen grenzen;
  grenzen.threads = kThreads;
  auto v4 = std::make_unique<Empfang>(grenzen, getAbweisung);
  richteEin(*v4);
  if (port == 0) {
    port_ = v4->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      *fehler = "cannot listen on 127.0.0.1";
      return false;
    }
  } else if (v4->bind_to_port("127.0.0.1", port)) {
    port_ = port;
  } else {
    *fehler = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)";
    return false;
  }
  v4->erweitereWarteschlange();
  wache_ = std::make_unique<Wache>(port_, token_);
  servers_.push_back(std::move(v4));
  auto v6 = std::make_unique<Empfang>(grenzen, getAbweisung);
  richteEin(*v6);
  v6->set_address_family(AF_INET6);
  if (v6->bind_to_port("::1", port_)) {
    v6->erweitereWarteschlange();
    servers_.push_back(std::move(v6));
  }
  for (auto& s : servers_) {
    httplib::Server* server = s.get();
    threads_.emplace_back([server] { server->listen_after_bind(); });
  }
  // Serving has begun once each listener runs; a stop before that would be
  // missed by the library and leave its thread listening.
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto& s : servers_) {
    while (!s->is_running()) {
      if (std::chrono::steady_clock::now() > frist) {
        *fehler = "the server did not start listening";
        stoppe();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

void Server::stoppe() {
  for (auto& s : servers_) s->stop();
}

void Server::warte() {
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
  // The listeners have returned: no connection comes any more.
  for (auto& s : servers_) s->beende();
}

}  // namespace serve
}  // namespace tavo
