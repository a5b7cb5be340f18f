#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/MediaPlayerSeam.h"

namespace platform::desktop {

// The object path that names a track of the player's list.
std::string trackId(int index);
bool canPause(const PlayerState& state);
bool canSeek(const PlayerState& state);
// A volume the bus asked for, clamped to 0 ... 1; nothing for NaN.
std::optional<double> checkedVolume(double volume);

// What the MPRIS player interface says of a player between polls: which of its properties a
// poll finds changed, and when the position moved otherwise than by playing (the Seeked
// signal); and what Seek and SetPosition ask of the player. Plain C++ over the seam, so the
// rules are tested without a bus. GUI thread.
class MprisModel {
  public:
    using Clock = std::chrono::steady_clock;

    struct Changes {
        // Names of the player interface's properties whose values changed.
        std::vector<std::string> properties;
        // The position after a seek or a jump.
        std::optional<std::int64_t> seekedTo;
    };

    explicit MprisModel(MediaPlayerSeam& player);

    // Reads the player; what changed since the last poll. The first poll takes the state as
    // it is, changing nothing.
    Changes poll(Clock::time_point now);
    const PlayerState& state() const { return state_; }

    // Seek: by `offset` from the position; before the start is the start, past the end is the
    // next track. Nothing without a track that can seek.
    void seek(std::int64_t offset);
    // SetPosition: nothing for another track than the current one (a stale id), a negative
    // position or one past the end.
    void setPosition(std::string_view track, std::int64_t position);
    // False for NaN; any other volume is clamped.
    bool setVolume(double volume);

  private:
    // Whether the position moved otherwise than the time since the last poll played it.
    bool jumped(const PlayerState& now, std::int64_t position, Clock::time_point at) const;

    MediaPlayerSeam& player_;
    PlayerState state_;
    std::int64_t position_ = 0;
    Clock::time_point polledAt_;
    bool polled_ = false;
    // A call moved the position; the next poll tells it whatever the distance.
    bool seekCalled_ = false;
};

}  // namespace platform::desktop
