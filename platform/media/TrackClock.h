#pragma once

#include <cstdint>
#include <optional>

namespace platform::media {

// Where a track's decoded frames lie, in seconds from the start of its sound. Samples are
// counted from frame to frame; a frame's timestamp takes over where the stream jumps (a gap,
// a seek), so the time stays right in streams that do not start at zero or do not run evenly.
class TrackClock {
  public:
    // secondsPerTick: the stream's time base; start: the timestamp of its first sound.
    TrackClock(double secondsPerTick, std::int64_t start);

    // Places a frame of `samples` at `rate` stamped `timestamp` (nullopt: not stamped) and
    // returns its start; the clock moves to its end.
    double place(std::optional<std::int64_t> timestamp, int samples, int rate);
    // The stream moved: the next stamped frame gives the time, however far it is from the count.
    void jumped() { counting_ = false; }
    // The end of the last frame placed.
    double end() const { return end_; }
    // The timestamp of a time on the track.
    std::int64_t timestampAt(double seconds) const;

  private:
    double secondsPerTick_;
    std::int64_t start_;
    double end_ = 0.0;
    bool counting_ = true;
};

}  // namespace platform::media
