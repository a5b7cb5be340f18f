#pragma once

#include <chrono>
#include <limits>
#include <mutex>

namespace platform::audio {

// Seconds that advance with the steady clock while running and can be re-anchored, e.g. to the
// sound a device has played. Safe from any thread.
class RunningClock {
  public:
    double now() const;
    void set(double seconds);
    // Keeps now() from passing `seconds` (the sound handed out so far). Re-anchors first, so a
    // clock held at its old limit goes on from there instead of jumping ahead.
    void extendLimit(double seconds);
    void run(bool running);
    bool running() const;

  private:
    using Steady = std::chrono::steady_clock;
    double nowLocked() const;

    mutable std::mutex mutex_;
    double anchor_ = 0.0;
    Steady::time_point since_ = Steady::now();
    double limit_ = std::numeric_limits<double>::infinity();
    bool running_ = false;
};

}  // namespace platform::audio
