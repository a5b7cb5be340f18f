#pragma once

#include <atomic>

#include "platform/audio/TimeSource.h"

namespace testsupport {

// Time that moves only when the test says, for a null output whose played sound the test sets.
// Read from any thread; moved by one.
class HandTime : public platform::audio::TimeSource {
  public:
    double seconds() const override { return now_.load(); }
    void advance(double seconds) { now_.store(now_.load() + seconds); }

  private:
    std::atomic<double> now_{0.0};
};

}  // namespace testsupport
