/*
 * Computes a time as an anchor plus the source's seconds since the anchor was taken, held at a
 * limit. Changing the limit or the running state first folds the elapsed time into the anchor,
 * while set overwrites it. One mutex guards these values, and nowLocked expects its caller to hold
 * it.
 */
#include "platform/audio/RunningClock.h"

#include <algorithm>
#include <chrono>

namespace platform::audio {

namespace {

class SteadyTime : public TimeSource {
  public:
    double seconds() const override {
        const std::chrono::duration<double> since =
            std::chrono::steady_clock::now().time_since_epoch();
        return since.count();
    }
    std::chrono::duration<double> steadyWait(double seconds) const override {
        return std::chrono::duration<double>(seconds);
    }
};

}  // namespace

const TimeSource& steadyTime() {
    static const SteadyTime time;
    return time;
}

double RunningClock::nowLocked() const {
    if (!running_) {
        return std::min(anchor_, limit_);
    }
    return std::min(anchor_ + (time_.seconds() - since_), limit_);
}

double RunningClock::now() const {
    const std::lock_guard lock(mutex_);
    return nowLocked();
}

void RunningClock::set(double seconds) {
    const std::lock_guard lock(mutex_);
    anchor_ = seconds;
    since_ = time_.seconds();
}

void RunningClock::extendLimit(double seconds) {
    const std::lock_guard lock(mutex_);
    // Must come before the new limit. With anchor 0, limit 0.1 and 0.5 s elapsed, it stores 0.1;
    // under a limit of 0.2 the old anchor would read 0.2 at once.
    anchor_ = nowLocked();
    since_ = time_.seconds();
    limit_ = seconds;
}

void RunningClock::run(bool running) {
    const std::lock_guard lock(mutex_);
    if (running != running_) {
        anchor_ = nowLocked();
        since_ = time_.seconds();
        running_ = running;
    }
}

bool RunningClock::running() const {
    const std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace platform::audio
