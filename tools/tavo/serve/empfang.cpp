#include "serve/empfang.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tavo {
namespace serve {

namespace {

using Uhr = std::chrono::steady_clock;

// How long a wait lasts at most before the ending of the server is looked
// at again.
constexpr std::chrono::milliseconds kScheibe{100};
constexpr std::chrono::seconds kSchreibFrist{10};
constexpr std::size_t kLesePuffer = 16 * 1024;
// How long a worker waits for the next request on its connection before it
// hands the connection back to the polling thread.
constexpr std::chrono::milliseconds kNachlauf{2};

void schliesse(int sock) {
  shutdown(sock, SHUT_RDWR);
  close(sock);
}

int bisDahin(Uhr::time_point frist, Uhr::time_point jetzt) {
  if (frist <= jetzt) return 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(frist - jetzt).count();
  return static_cast<int>(std::min<long long>(ms + 1, 1000 * 1000));
}

// Sends all of `daten` within kSchreibFrist; false when the peer is gone or
// too slow.
bool sendeAlles(int sock, const char* daten, std::size_t laenge, const std::atomic<bool>& endet) {
  const Uhr::time_point frist = Uhr::now() + kSchreibFrist;
  while (laenge > 0) {
    const ssize_t n = send(sock, daten, laenge, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      daten += n;
      laenge -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const Uhr::time_point jetzt = Uhr::now();
    if (jetzt >= frist || endet.load()) return false;
    pollfd p{sock, POLLOUT, 0};
    poll(&p, 1, std::min(bisDahin(frist, jetzt), static_cast<int>(kScheibe.count())));
  }
  return true;
}

// One request's view of a connection for the library: first the bytes the
// polling thread has read already, then the socket, every read by the
// request's deadline. It notes whether its answer closes the connection.
class Verbindung : public httplib::Stream {
 public:
  Verbindung(int sock, std::string gelesen, Uhr::time_point frist, const std::atomic<bool>& endet)
      : sock_(sock), puffer_(std::move(gelesen)), frist_(frist), endet_(endet) {}

  bool is_readable() const override { return pos_ < puffer_.size() || wartet(POLLIN, frist_); }
  bool is_writable() const override { return wartet(POLLOUT, Uhr::now() + kSchreibFrist); }

  ssize_t read(char* ziel, size_t groesse) override {
    if (pos_ == puffer_.size()) {
      puffer_.resize(kLesePuffer);
      pos_ = 0;
      ssize_t n = -1;
      while (true) {
        n = recv(sock_, &puffer_[0], puffer_.size(), MSG_DONTWAIT);
        if (n >= 0 || errno == EINTR) {
          if (n >= 0) break;
          continue;
        }
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wartet(POLLIN, frist_)) break;
      }
      puffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n <= 0) return n;
    }
    const std::size_t n = std::min(groesse, puffer_.size() - pos_);
    std::memcpy(ziel, puffer_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* daten, size_t laenge) override {
    merkeKopf(daten, laenge);
    return sendeAlles(sock_, daten, laenge, endet_) ? static_cast<ssize_t>(laenge) : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t l = sizeof(a);
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&a), &l) == 0) adresse(a, l, &ip, &port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage a{};
    socklen_t l = sizeof(a);
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &l) == 0) adresse(a, l, &ip, &port);
  }
  socket_t socket() const override { return sock_; }

  // What was read and not used: the start of a next request.
  std::string nimmRest() { return puffer_.substr(pos_); }
  // Whether the answer said "Connection: close".
  bool schliesst() const { return schliesst_; }

 private:
  static void adresse(const sockaddr_storage& a, socklen_t l, std::string* ip, int* port) {
    char host[NI_MAXHOST];
    char dienst[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&a), l, host, sizeof(host), dienst,
                    sizeof(dienst), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
      *ip = host;
      *port = std::atoi(dienst);
    }
  }

  // Waits until the socket is ready for `ereignis`, at most until `frist`.
  bool wartet(short ereignis, Uhr::time_point frist) const {
    while (!endet_.load()) {
      const Uhr::time_point jetzt = Uhr::now();
      if (jetzt >= frist) return false;
      pollfd p{sock_, ereignis, 0};
      const int r =
          poll(&p, 1, std::min(bisDahin(frist, jetzt), static_cast<int>(kScheibe.count())));
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
    return false;
  }

  // The head of the answer, up to its end, looked through for
  // "Connection: close".
  void merkeKopf(const char* daten, std::size_t laenge) {
    if (kopfZuEnde_) return;
    antwortKopf_.append(daten, std::min<std::size_t>(laenge, 64 * 1024));
    const std::size_t ende = antwortKopf_.find("\r\n\r\n");
    if (ende == std::string::npos && antwortKopf_.size() < 64 * 1024) return;
    kopfZuEnde_ = true;
    std::string klein = antwortKopf_.substr(0, ende);
    std::transform(klein.begin(), klein.end(), klein.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    schliesst_ = klein.find("\r\nconnection: close") != std::string::npos;
  }

  const int sock_;
  std::string puffer_;
  std::size_t pos_ = 0;
  const Uhr::time_point frist_;
  const std::atomic<bool>& endet_;
  std::string antwortKopf_;
  bool kopfZuEnde_ = false;
  bool schliesst_ = false;
};

// Runs each accepted connection's task at once on the listening thread: the
// task only hands the connection over.
class Sofort : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> aufgabe) override { aufgabe(); }
  void shutdown() override {}
};

}  // namespace

Empfang::Empfang(const Grenzen& grenzen, Abweisung abweisung)
    : grenzen_(grenzen), abweisung_(std::move(abweisung)) {
  new_task_queue = [] { return new Sofort; };
  if (pipe2(wecker_, O_NONBLOCK | O_CLOEXEC) != 0) {
    wecker_[0] = wecker_[1] = -1;
  }
  arbeiter_ = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(grenzen_.threads));
  poller_ = std::thread([this] { polle(); });
}

Empfang::~Empfang() { beende(); }

void Empfang::beende() {
  {
    std::lock_guard<std::mutex> sperre(mutex_);
    if (beendet_) return;
    beendet_ = true;
  }
  endet_.store(true);
  if (wecker_[1] >= 0) {
    const char c = 0;
    (void)!::write(wecker_[1], &c, 1);
  }
  if (poller_.joinable()) poller_.join();
  arbeiter_->shutdown();
  std::vector<Wartend> rest;
  {
    std::lock_guard<std::mutex> sperre(mutex_);
    rest.swap(neue_);
  }
  for (Wartend& w : rest) schliesse(w.sock);
  for (int fd : wecker_) {
    if (fd >= 0) close(fd);
  }
}

void Empfang::erweitereWarteschlange() {
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) ::listen(sock, 512);
}

bool Empfang::process_and_close_socket(socket_t sock) {
  Wartend w;
  w.sock = sock;
  w.seit = Uhr::now();
  w.frist = w.seit + grenzen_.frist;
  w.begonnen = true;  // a new connection has its request's deadline at once
  nimm(std::move(w));
  return true;
}

void Empfang::nimm(Wartend w) {
  {
    std::lock_guard<std::mutex> sperre(mutex_);
    if (!endet_.load()) {
      neue_.push_back(std::move(w));
      w.sock = -1;
    }
  }
  if (w.sock >= 0) {
    schliesse(w.sock);
    return;
  }
  const char c = 0;
  (void)!::write(wecker_[1], &c, 1);
}

int Empfang::pruefeKopf(Wartend& w) {
  // Only what came since the last look, so that a head sent byte by byte
  // costs no more than one sent at once.
  const std::size_t ende = w.puffer.find("\r\n\r\n", w.geprueft >= 3 ? w.geprueft - 3 : 0);
  const std::size_t kopf = ende == std::string::npos ? w.puffer.size() : ende + 4;
  w.zeilen += static_cast<std::size_t>(
      std::count(w.puffer.begin() + static_cast<std::ptrdiff_t>(w.geprueft),
                 w.puffer.begin() + static_cast<std::ptrdiff_t>(kopf), '\n'));
  w.geprueft = kopf;
  // The request line and the empty line that ends the head are no headers.
  if (kopf > grenzen_.maxKopfBytes || w.zeilen > grenzen_.maxKopfZeilen + 2) {
    const std::string antwort =
        abweisung_(431, "the request head is larger than " + std::to_string(grenzen_.maxKopfBytes) +
                            " bytes or has more than " + std::to_string(grenzen_.maxKopfZeilen) +
                            " header lines");
    sendeAlles(w.sock, antwort.data(), antwort.size(), endet_);
    schliesse(w.sock);
    return -1;
  }
  return ende == std::string::npos ? 0 : 1;
}

void Empfang::polle() {
  std::vector<Wartend> warten;
  std::vector<pollfd> fds;
  char puffer[kLesePuffer];
  while (!endet_.load()) {
    std::vector<Wartend> neu;
    {
      std::lock_guard<std::mutex> sperre(mutex_);
      neu.swap(neue_);
    }
    for (Wartend& w : neu) {
      // A head may be whole already: the rest of a pipelined request.
      const int stand = w.puffer.empty() ? 0 : pruefeKopf(w);
      if (stand == 0) {
        warten.push_back(std::move(w));
      } else if (stand > 0) {
        weiterreichen(std::move(w));
      }
    }
    // Too many waiting: the one that has waited longest goes.
    while (warten.size() > grenzen_.maxWartend) {
      const auto aeltester =
          std::min_element(warten.begin(), warten.end(),
                           [](const Wartend& a, const Wartend& b) { return a.seit < b.seit; });
      schliesse(aeltester->sock);
      warten.erase(aeltester);
    }
    Uhr::time_point naechste = Uhr::now() + std::chrono::seconds(1);
    fds.assign(1, pollfd{wecker_[0], POLLIN, 0});
    for (const Wartend& w : warten) {
      fds.push_back(pollfd{w.sock, POLLIN, 0});
      naechste = std::min(naechste, w.frist);
    }
    const int r = poll(fds.data(), fds.size(), bisDahin(naechste, Uhr::now()));
    if (r < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) {
      while (::read(wecker_[0], puffer, sizeof(puffer)) > 0) {
      }
    }
    const Uhr::time_point jetzt = Uhr::now();
    std::vector<Wartend> weiter;
    weiter.reserve(warten.size());
    for (std::size_t i = 0; i < warten.size(); ++i) {
      Wartend& w = warten[i];
      if (fds[i + 1].revents != 0) {
        const ssize_t n = recv(w.sock, puffer, sizeof(puffer), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          schliesse(w.sock);
          continue;
        }
        if (n > 0) {
          if (!w.begonnen) {
            w.begonnen = true;
            w.frist = jetzt + grenzen_.frist;
          }
          w.puffer.append(puffer, static_cast<std::size_t>(n));
          const int stand = pruefeKopf(w);
          if (stand < 0) continue;
          if (stand > 0) {
            weiterreichen(std::move(w));
            continue;
          }
        }
      }
      if (jetzt >= w.frist) {
        // A request begun and not whole in time is told so; an idle one
        // kept alive just ends.
        if (w.begonnen && !w.puffer.empty()) {
          const std::string antwort =
              abweisung_(408, "the request did not arrive within " +
                                  std::to_string(grenzen_.frist.count() / 1000) + " seconds");
          sendeAlles(w.sock, antwort.data(), antwort.size(), endet_);
        }
        schliesse(w.sock);
        continue;
      }
      weiter.push_back(std::move(w));
    }
    warten.swap(weiter);
  }
  for (Wartend& w : warten) schliesse(w.sock);
}

void Empfang::weiterreichen(Wartend w) {
  auto geteilt = std::make_shared<Wartend>(std::move(w));
  arbeiter_->enqueue([this, geteilt] { bearbeite(std::move(*geteilt)); });
}

void Empfang::bearbeite(Wartend w) {
  while (!endet_.load()) {
    Verbindung verbindung(w.sock, std::move(w.puffer), w.frist, endet_);
    ++w.anfragen;
    bool geschlossen = false;
    const bool ok = process_request(verbindung, w.anfragen >= grenzen_.maxAnfragen, geschlossen,
                                    [](httplib::Request&) {});
    if (!ok || geschlossen || verbindung.schliesst()) break;
    w.puffer = verbindung.nimmRest();
    w.geprueft = 0;
    w.zeilen = 0;
    w.seit = Uhr::now();
    w.begonnen = !w.puffer.empty();
    w.frist = w.seit + grenzen_.frist;
    // A client that asks again at once (a page loading its parts, a
    // program's next call) is served on here: the way through the polling
    // thread would cost more than the request. Only a whole head counts.
    const int stand = folgt(w);
    if (stand < 0) return;
    if (stand > 0) continue;
    if (!w.begonnen) w.frist = w.seit + grenzen_.leerlauf;
    nimm(std::move(w));
    return;
  }
  schliesse(w.sock);
}

int Empfang::folgt(Wartend& w) {
  const Uhr::time_point bis = Uhr::now() + kNachlauf;
  char puffer[kLesePuffer];
  while (true) {
    if (!w.puffer.empty()) {
      const int stand = pruefeKopf(w);
      if (stand != 0) return stand;
    }
    const Uhr::time_point jetzt = Uhr::now();
    if (jetzt >= bis) return 0;
    pollfd p{w.sock, POLLIN, 0};
    const auto rest = std::chrono::duration_cast<std::chrono::microseconds>(bis - jetzt);
    const timespec warte{0, static_cast<long>(rest.count()) * 1000};
    if (ppoll(&p, 1, &warte, nullptr) <= 0) return 0;
    const ssize_t n = recv(w.sock, puffer, sizeof(puffer), MSG_DONTWAIT);
    // The end or an error shows again on the polling thread.
    if (n <= 0) return 0;
    w.begonnen = true;
    w.puffer.append(puffer, static_cast<std::size_t>(n));
  }
}

}  // namespace serve
}  // namespace tavo
