#pragma once

#include <atomic>
#include <chrono>

#include "platform/audio/TimeSource.h"

namespace testsupport {

// Time that moves only when the test says, for a null output whose played sound the test sets.
// Read from any thread; moved by one.
class HandTime : public platform::audio::TimeSource {
  public:
    double seconds() const override { return now_.load(); }
    // Time moves only when the test says, so a waiter looks again soon.
    std::chrono::duration<double> steadyWait(double) const override {
        return std::chrono::milliseconds(2);
    }
    void advance(double seconds) { now_.store(now_.load() + seconds); }

  private:
    std::atomic<double> now_{0.0};
};

}  // namespace testsupport
