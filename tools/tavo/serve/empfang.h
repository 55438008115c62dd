#ifndef TAVO_TOOLS_SERVE_EMPFANG_H_
#define TAVO_TOOLS_SERVE_EMPFANG_H_

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavo {
namespace serve {

// An HTTP server whose connections wait for their request head on one
// thread that polls them all, not on a thread each: a client that sends its
// head slowly, or none, holds no worker, so that it cannot starve the others.
// A head complete within its limits goes to a pool of workers, which hands
// it and the rest of the connection to the library's request handling; after
// the answer a kept-alive connection waits on the polling thread again.
//
// The limits: the head and body of one request within `frist`; at most
// `maxKopfBytes` and `maxKopfZeilen` header lines in a head (431 beyond);
// at most `maxWartend` connections waiting for a head (beyond it the one
// that has waited longest is closed); a kept-alive connection waits
// `leerlauf` for its next request.
class Empfang : public httplib::Server {
 public:
  struct Grenzen {
    std::size_t maxKopfBytes = 64 * 1024;
    std::size_t maxKopfZeilen = 100;
    std::size_t maxWartend = 256;
    std::chrono::milliseconds frist{10000};
    std::chrono::milliseconds leerlauf{2000};
    std::size_t maxAnfragen = 1000;  // per connection
    int threads = 16;
  };
  // The bytes of a whole answer that closes the connection (status, the
  // server's headers, a body saying `text`), for the refusals made here.
  using Abweisung = std::function<std::string(int status, const std::string& text)>;

  Empfang(const Grenzen& grenzen, Abweisung abweisung);
  ~Empfang() override;  // ends and joins like beende()
  Empfang(const Empfang&) = delete;
  Empfang& operator=(const Empfang&) = delete;

  // After binding: room for 512 connections not yet accepted (the library
  // listens with 5, and a burst beyond them waits a second for the SYN to
  // be sent again).
  void erweitereWarteschlange();

  // Closes the waiting connections and lets the requests in progress end;
  // call after stop(), once the listener has returned. Idempotent.
  void beende();

 private:
  using Uhr = std::chrono::steady_clock;
  // A connection between requests, with what it has sent of the next.
  struct Wartend {
    int sock = -1;
    std::string puffer;
    Uhr::time_point frist;     // closed when its head is not whole by then
    Uhr::time_point seit;      // since when it waits
    std::size_t anfragen = 0;  // answered on it so far
    bool begonnen = false;     // a byte of the next request has come
    std::size_t geprueft = 0;  // bytes of `puffer` looked through for the head's end
    std::size_t zeilen = 0;    // line ends among them
  };
  bool process_and_close_socket(socket_t sock) override;
  // Hands a connection to the polling thread (closing it when ending).
  void nimm(Wartend w);
  void polle();
  // Whether `w` holds a whole head now: 1 yes, 0 not yet, -1 refused (the
  // answer has been sent).
  int pruefeKopf(Wartend& w);
  // Gives a connection with a whole head to a worker.
  void weiterreichen(Wartend w);
  void bearbeite(Wartend w);
  // Waits a moment for the next request on `w`: 1 when its head is whole,
  // 0 when not yet, -1 when it was refused.
  int folgt(Wartend& w);

  const Grenzen grenzen_;
  const Abweisung abweisung_;
  std::atomic<bool> endet_{false};
  int wecker_[2] = {-1, -1};  // a pipe that wakes the polling thread
  std::mutex mutex_;
  std::vector<Wartend> neue_;  // handed over, not yet polled; under mutex_
  std::thread poller_;
  std::unique_ptr<httplib::ThreadPool> arbeiter_;
  bool beendet_ = false;
};

}  // namespace serve
}  // namespace tavo

#endif  // TAVO_TOOLS_SERVE_EMPFANG_H_
