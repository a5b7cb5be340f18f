#pragma once

#include <chrono>

namespace platform::audio {

// Where a clock takes the time from: the steady clock, or a hand-driven one in tests.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Seconds from an arbitrary start; never goes back.
    virtual double seconds() const = 0;
    // How long to wait on the steady clock for `seconds` of this time to pass, at most:
    // a waiter looks again after it.
    virtual std::chrono::duration<double> steadyWait(double seconds) const = 0;
};

const TimeSource& steadyTime();

}  // namespace platform::audio
