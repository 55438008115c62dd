#ifndef TAVO_TOOLS_GEORDNETE_ARBEIT_H_
#define TAVO_TOOLS_GEORDNETE_ARBEIT_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tavo {
namespace cli {

// Works off items on a number of threads and hands the finished items on in
// the order they were given, so that parallel output equals serial output.
// At most `fenster` items, and items of at most `maxBytes` together, are in
// flight (given but not yet handed on); gib() waits while either is full,
// which keeps memory bounded however many items come and however big they
// are. An item bigger than `maxBytes` goes alone.
//
// `arbeit` runs on a worker thread, for different items at the same time, and
// must not throw. `weiter` runs for one item at a time, in order, on one of
// the worker threads. With one thread both run inside gib() on the caller's
// thread.
template <typename T>
class GeordneteArbeit {
 public:
  using Arbeit = std::function<void(T&)>;
  using Weiter = std::function<void(T&)>;

  GeordneteArbeit(int threads, std::size_t fenster, Arbeit arbeit, Weiter weiter,
                  std::size_t maxBytes = static_cast<std::size_t>(-1))
      : arbeit_(std::move(arbeit)),
        weiter_(std::move(weiter)),
        fenster_(fenster == 0 ? 1 : fenster),
        maxBytes_(maxBytes),
        fertig_(fenster_),
        bytes_(fenster_) {
    if (threads > 1) {
      for (int i = 0; i < threads; ++i) arbeiter_.emplace_back([this] { arbeite(); });
    }
  }
  ~GeordneteArbeit() { beende(); }
  GeordneteArbeit(const GeordneteArbeit&) = delete;
  GeordneteArbeit& operator=(const GeordneteArbeit&) = delete;

  // `bytes`: what the item holds while in flight.
  void gib(std::unique_ptr<T> posten, std::size_t bytes = 0) {
    if (arbeiter_.empty()) {
      arbeit_(*posten);
      weiter_(*posten);
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    platzFrei_.wait(lock, [this, bytes] {
      return naechsteNummer_ - naechsteAusgabe_ < fenster_ &&
             (bytesUnterwegs_ == 0 || bytesUnterwegs_ + bytes <= maxBytes_);
    });
    bytes_[naechsteNummer_ % fenster_] = bytes;
    bytesUnterwegs_ += bytes;
    warteschlange_.emplace_back(naechsteNummer_++, std::move(posten));
    arbeitDa_.notify_one();
  }

  // Waits until every item given has been handed on, then stops the threads.
  void beende() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ende_ = true;
    }
    arbeitDa_.notify_all();
    for (std::thread& t : arbeiter_) t.join();
    arbeiter_.clear();
  }

 private:
  void arbeite() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      arbeitDa_.wait(lock, [this] { return ende_ || !warteschlange_.empty(); });
      if (warteschlange_.empty()) return;
      std::pair<std::size_t, std::unique_ptr<T>> auftrag = std::move(warteschlange_.front());
      warteschlange_.pop_front();
      lock.unlock();
      arbeit_(*auftrag.second);
      lock.lock();
      fertig_[auftrag.first % fenster_] = std::move(auftrag.second);
      // One thread at a time hands items on, without the lock, so that the
      // others keep taking work meanwhile; it also hands on what they finish.
      if (liefert_) continue;
      liefert_ = true;
      while (fertig_[naechsteAusgabe_ % fenster_] != nullptr) {
        std::unique_ptr<T> posten = std::move(fertig_[naechsteAusgabe_ % fenster_]);
        lock.unlock();
        weiter_(*posten);
        posten.reset();
        lock.lock();
        bytesUnterwegs_ -= bytes_[naechsteAusgabe_ % fenster_];
        ++naechsteAusgabe_;  // only now: the slot may be given again
        platzFrei_.notify_all();
      }
      liefert_ = false;
    }
  }

  Arbeit arbeit_;
  Weiter weiter_;
  const std::size_t fenster_;
  const std::size_t maxBytes_;

  std::mutex mutex_;
  std::condition_variable arbeitDa_;
  std::condition_variable platzFrei_;
  std::deque<std::pair<std::size_t, std::unique_ptr<T>>> warteschlange_;
  std::vector<std::unique_ptr<T>> fertig_;  // finished items by number modulo fenster_
  std::vector<std::size_t> bytes_;          // bytes of the items in flight, likewise
  std::size_t bytesUnterwegs_ = 0;
  std::size_t naechsteNummer_ = 0;
  std::size_t naechsteAusgabe_ = 0;
  bool liefert_ = false;  // a thread is handing items on
  bool ende_ = false;
  std::vector<std::thread> arbeiter_;
};

// Gathers items into batches of `jeCharge` for a GeordneteArbeit over
// batches, so that handing one over costs little beside its work. Input that
// fits into one batch is worked off on the calling thread without starting
// any thread; the threads start with the second batch.
template <typename P>
class Chargen {
 public:
  using Charge = std::vector<P>;

  Chargen(std::size_t jeCharge, int threads, std::size_t fenster, std::function<void(P&)> arbeit,
          std::function<void(P&)> weiter)
      : jeCharge_(jeCharge == 0 ? 1 : jeCharge),
        threads_(threads),
        fenster_(fenster),
        arbeit_([arbeit](Charge& c) {
          for (P& p : c) arbeit(p);
        }),
        weiter_([weiter](Charge& c) {
          for (P& p : c) weiter(p);
        }),
        charge_(neueCharge()) {}

  // A new item at the end of the current batch; valid until the next call.
  P& neu() {
    if (charge_->size() == jeCharge_) {
      if (arbeit_in_ == nullptr) {
        arbeit_in_.reset(new GeordneteArbeit<Charge>(threads_, fenster_, arbeit_, weiter_));
      }
      arbeit_in_->gib(std::move(charge_));
      charge_ = neueCharge();
    }
    charge_->emplace_back();
    return charge_->back();
  }
  // Takes back the item that neu() gave last.
  void zurueck() { charge_->pop_back(); }
  // Works off and hands on what is left, and waits for every item.
  void beende() {
    if (arbeit_in_ != nullptr) {
      if (!charge_->empty()) arbeit_in_->gib(std::move(charge_));
      arbeit_in_->beende();
    } else {
      arbeit_(*charge_);
      weiter_(*charge_);
    }
    charge_ = neueCharge();
  }

 private:
  std::unique_ptr<Charge> neueCharge() const {
    std::unique_ptr<Charge> c(new Charge);
    c->reserve(jeCharge_);
    return c;
  }

  const std::size_t jeCharge_;
  const int threads_;
  const std::size_t fenster_;
  const std::function<void(Charge&)> arbeit_;
  const std::function<void(Charge&)> weiter_;
  std::unique_ptr<Charge> charge_;
  std::unique_ptr<GeordneteArbeit<Charge>> arbeit_in_;  // made when a second batch begins
};

}  // namespace cli
}  // namespace tavo

#endif  // TAVO_TOOLS_GEORDNETE_ARBEIT_H_
