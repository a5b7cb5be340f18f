#pragma once

namespace platform::audio {

// Where a clock takes the time from: the steady clock, or a hand-driven one in tests.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Seconds from an arbitrary start; never goes back.
    virtual double seconds() const = 0;
};

const TimeSource& steadyTime();

}  // namespace platform::audio
