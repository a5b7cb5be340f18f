#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// Carries work from other threads onto one owning thread, the way a synchronous window
// message ran in the window's thread while the sender waited. The owner is the thread that
// made the object; it runs the calls whenever it pumps.
class MainThreadCalls {
  public:
    MainThreadCalls();
    // Releases every waiting caller; their calls do not run. Only once no other thread can
    // call any more: a caller released here still touches the object on its way out.
    ~MainThreadCalls();
    MainThreadCalls(const MainThreadCalls&) = delete;
    MainThreadCalls& operator=(const MainThreadCalls&) = delete;

    // Runs work on the owner and waits for it; on the owner itself it runs at once. False
    // when the queue was closed before the work ran.
    bool call(const std::function<void()>& work);
    // Queues work for the owner and returns at once.
    void post(std::function<void()> work);
    // Called on the queuing thread whenever work is queued, so an owner that waits in an event
    // loop of its own can be woken to pump. Set by the owner before other threads call.
    void setWakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }

    // Owner only: runs queued work until done() holds or the deadline passes. True when
    // done() held.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::steady_clock::time_point deadline);
    // Owner only: runs what is queued now.
    void pumpPending();
    // Owner only, and not from inside a call: refuses further calls and releases the waiting
    // ones, whose work does not run.
    void close();

  private:
    struct Pending {
        std::function<void()> work;
        // Shared with the waiting caller, which may leave when the queue closes; null for
        // posted work.
        std::shared_ptr<bool> finished;
    };

    bool runOne(std::unique_lock<std::mutex>& guard);

    std::thread::id owner_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Pending> queue_;  // guarded by lock_
    bool closed_ = false;        // guarded by lock_
    std::function<void()> wakeup_;
};

}  // namespace platform
