#pragma once

#include <limits>
#include <mutex>

#include "platform/audio/TimeSource.h"

namespace platform::audio {

// Seconds that advance with the steady clock while running and can be re-anchored, e.g. to the
// sound a device has played. Safe from any thread.
class RunningClock {
  public:
    explicit RunningClock(const TimeSource& time = steadyTime())
        : time_(time), since_(time.seconds()) {}

    double now() const;
    void set(double seconds);
    // Keeps now() from passing `seconds` (the sound handed out so far). Re-anchors first, so a
    // clock held at its old limit goes on from there instead of jumping ahead.
    void extendLimit(double seconds);
    void run(bool running);
    bool running() const;

  private:
    double nowLocked() const;

    const TimeSource& time_;
    mutable std::mutex mutex_;
    double anchor_ = 0.0;
    double since_;
    double limit_ = std::numeric_limits<double>::infinity();
    bool running_ = false;
};

}  // namespace platform::audio
