#pragma once

#include <cstdint>
#include <filesystem>
#include <thread>

#include "qajtools/player/PlaybackShared.h"

namespace qaj {

// A media file played on threads of its own: the sound through the sound output, the picture
// on screen published for a view. Driven from one thread (the GUI's), which it never keeps
// waiting on the file: a file that cannot be played simply never starts.
class MediaPlayback {
  public:
    MediaPlayback() = default;
    ~MediaPlayback();
    MediaPlayback(const MediaPlayback&) = delete;
    MediaPlayback& operator=(const MediaPlayback&) = delete;

    // Stopped at 0 with this file; an empty path unloads.
    void load(const std::filesystem::path& file);
    void play();
    void pause();
    void stop();
    // Playing or paused media go on from there; stopped media start there.
    void seek(double seconds);
    void setVolume(int percent);

    // Seconds; stays at the end once the media has ended.
    double position() const;
    // Whether a picture or sound has played since the media was last started from stopped.
    bool started() const { return shared_.started(); }
    bool ended() const { return shared_.ended(); }
    // Seconds; 0 while not known.
    double duration() const { return shared_.duration(); }
    // Width over height of the picture as displayed; 0 while not known.
    double displayAspect() const { return shared_.displayAspect(); }
    // The picture on screen; null before the first. The serial changes with each new one.
    PlaybackShared::Picture picture() const { return shared_.picture(); }
    std::uint64_t pictureSerial() const { return shared_.pictureSerial(); }

  private:
    enum class State { Stopped, Playing, Paused };

    void startSession(double from, bool paused);
    void endSession();

    // GUI thread. Each worker owns its decoder, and the audio worker the sound output.
    std::filesystem::path file_;
    State state_ = State::Stopped;
    std::thread video_;
    std::thread audio_;
    PlaybackShared shared_;
};

}  // namespace qaj
