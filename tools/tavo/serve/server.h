#ifndef TAVO_TOOLS_SERVE_SERVER_H_
#define TAVO_TOOLS_SERVE_SERVER_H_

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "serve/empfang.h"
#include "serve/formular_api.h"
#include "serve/sicherheit.h"

namespace tavo {
namespace serve {

// The HTTP side of `tavo serve`: listens on 127.0.0.1 and, where the machine
// has it, on ::1 with the same port; serves the page and the API on a small
// pool of threads per address, the connections waiting for a request held
// apart from it (Empfang). Every request passes the Wache first; every
// response carries the Content-Security-Policy. A body, chunked or not, is
// refused with 413 as soon as it passes kMaxKoerper.
class Server {
 public:
  // Threads per address.
  static constexpr int kThreads = 16;

  explicit Server(const FormularApi& api);
  ~Server();  // stops and joins
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds to `port` (0: any free port) and starts serving; false with a
  // message when 127.0.0.1 cannot be bound or no token can be made.
  bool starte(int port, std::string* fehler);
  // The port bound, and whether ::1 is served as well.
  int getPort() const { return port_; }
  bool hatIpv6() const { return servers_.size() > 1; }
  const std::string& getToken() const { return token_; }

  // Stops serving; waits for the requests in progress. Safe from a signal
  // watcher thread.
  void stoppe();
  // Blocks until stoppe() has been called and serving has ended.
  void warte();

 private:
  // Sets up one server: connection settings, the checks of every request
  // (the Wache, refusals with a JSON body), the page's files, the API.
  void richteEin(httplib::Server& server);
  void richtePruefungEin(httplib::Server& server);
  void richteSeiteEin(httplib::Server& server);
  void richteApiEin(httplib::Server& server);

  const FormularApi& api_;
  std::string token_;
  int port_ = 0;
  std::unique_ptr<Wache> wache_;
  std::vector<std::unique_ptr<Empfang>> servers_;
  std::vector<std::thread> threads_;
};

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_SERVER_H_
