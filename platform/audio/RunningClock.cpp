#include "platform/audio/RunningClock.h"

#include <algorithm>

namespace platform::audio {

double RunningClock::nowLocked() const {
    if (!running_) {
        return std::min(anchor_, limit_);
    }
    const std::chrono::duration<double> elapsed = Steady::now() - since_;
    return std::min(anchor_ + elapsed.count(), limit_);
}

double RunningClock::now() const {
    const std::lock_guard lock(mutex_);
    return nowLocked();
}

void RunningClock::set(double seconds) {
    const std::lock_guard lock(mutex_);
    anchor_ = seconds;
    since_ = Steady::now();
}

void RunningClock::extendLimit(double seconds) {
    const std::lock_guard lock(mutex_);
    anchor_ = nowLocked();
    since_ = Steady::now();
    limit_ = seconds;
}

void RunningClock::run(bool running) {
    const std::lock_guard lock(mutex_);
    if (running != running_) {
        anchor_ = nowLocked();
        since_ = Steady::now();
        running_ = running;
    }
}

bool RunningClock::running() const {
    const std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace platform::audio
