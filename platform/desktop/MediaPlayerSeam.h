#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::desktop {

enum class PlaybackStatus { Stopped, Playing, Paused };

// The song a player holds, as the desktop's media controls show it.
struct MediaTrack {
    int index = 0;  // its place in the player's list, which its track id names
    std::string title{};
    std::string artist{};
    std::string album{};
    std::string url{};                    // a file:// URL, or the stream's address
    std::int64_t lengthMicroseconds = 0;  // 0 where the length is not known
    bool operator==(const MediaTrack&) const = default;
};

// The players count their place in percent of the song; the desktop in microseconds.
std::int64_t microsecondsAt(const MediaTrack& track, double percent);
double percentAt(const MediaTrack& track, std::int64_t microseconds);

// What a player shows the desktop at one moment.
struct PlayerState {
    PlaybackStatus status = PlaybackStatus::Stopped;
    std::optional<MediaTrack> track{};  // the song playing or paused
    double volume = 1.0;                // 0 ... 1
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool operator==(const PlayerState&) const = default;
};

// A player as the desktop's media controls see and drive it. Called on the thread that owns
// the player, the GUI thread, which the bus's calls are delivered to.
class MediaPlayerSeam {
  public:
    virtual ~MediaPlayerSeam() = default;
    virtual PlayerState state() = 0;
    // Where the sound heard last lies in the track; 0 without one.
    virtual std::int64_t positionMicroseconds() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // 0 ... the track's length, checked by the caller.
    virtual void seekTo(std::int64_t microseconds) = 0;
    // 0 ... 1, checked by the caller.
    virtual void setVolume(double volume) = 0;
    // Shows the player's window in front of the others.
    virtual void raise() = 0;
};

}  // namespace platform::desktop
