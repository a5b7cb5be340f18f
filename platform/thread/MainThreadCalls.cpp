/*
 * Queues work from other threads and runs it in order on the thread that built the object,
 * whenever that thread pumps. One mutex guards the queue, and one condition variable serves both
 * sides: it tells the owner of new work, and waiting callers of finished work or of closing.
 */
#include "platform/thread/MainThreadCalls.h"

namespace platform {

MainThreadCalls::MainThreadCalls() : owner_(std::this_thread::get_id()) {}

MainThreadCalls::~MainThreadCalls() {
    close();
}

bool MainThreadCalls::call(const std::function<void()>& work) {
    // Queuing here would deadlock, as the owner would wait for itself to pump.
    if (std::this_thread::get_id() == owner_) {
        work();
        return true;
    }
    auto finished = std::make_shared<bool>(false);
    std::unique_lock guard(lock_);
    if (closed_) {
        return false;
    }
    queue_.push_back({work, finished});
    changed_.notify_all();
    // Runs with lock_ held, so the wakeup must not call back into this object.
    if (wakeup_) {
        wakeup_();
    }
    changed_.wait(guard, [&] { return *finished || closed_; });
    return *finished;
}

void MainThreadCalls::post(std::function<void()> work) {
    std::lock_guard guard(lock_);
    if (!closed_) {
        queue_.push_back({std::move(work), nullptr});
        changed_.notify_all();
        if (wakeup_) {
            wakeup_();
        }
    }
}

bool MainThreadCalls::runOne(std::unique_lock<std::mutex>& guard) {
    if (queue_.empty()) {
        return false;
    }
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    // Work runs unlocked, already off the queue, so it may post more or pump itself.
    guard.unlock();
    next.work();
    guard.lock();
    if (next.finished != nullptr) {
        *next.finished = true;
        changed_.notify_all();
    }
    return true;
}

bool MainThreadCalls::pumpUntil(const std::function<bool()>& done,
                                std::chrono::steady_clock::time_point deadline) {
    std::unique_lock guard(lock_);
    while (true) {
        while (runOne(guard)) {
        }
        guard.unlock();
        const bool reached = done();
        guard.lock();
        if (reached) {
            return true;
        }
        // done() may turn true without a call arriving (a worker ending), so look again soon.
        const auto next =
            std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
        // Tested after the queue and done(), so even a deadline already past gets one full round.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        changed_.wait_until(guard, next, [this] { return !queue_.empty(); });
    }
}

void MainThreadCalls::pumpPending() {
    std::unique_lock guard(lock_);
    // Work queued meanwhile runs too; work that keeps posting itself would never let this return.
    while (runOne(guard)) {
    }
}

void MainThreadCalls::close() {
    std::lock_guard guard(lock_);
    closed_ = true;
    queue_.clear();
    changed_.notify_all();
}

}  // namespace platform
