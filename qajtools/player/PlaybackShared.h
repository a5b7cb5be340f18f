#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/RunningClock.h"
#include "platform/media/RgbImage.h"

namespace qaj {

// What the GUI thread and the two workers of one playback share. The GUI thread starts and
// ends sessions, pauses and reads; the video worker publishes pictures, the audio worker
// drives the clock while it has sound. Everything but the clock and the volume is guarded by
// one mutex.
class PlaybackShared {
  public:
    using Picture = std::shared_ptr<const platform::media::RgbImage>;

    // GUI thread.
    void beginSession(double from, bool paused);
    void requestQuit();
    void setPaused(bool paused);
    // Forgets the picture and that anything has played, as after stop.
    void reset(double position);
    void forgetMedia();

    bool started() const;
    bool ended() const;
    double duration() const;
    double displayAspect() const;
    Picture picture() const;
    std::uint64_t pictureSerial() const;

    // Workers.
    bool quitRequested() const;
    bool paused() const;
    // Sleeps up to `time`; false when the session is to end.
    bool sleep(std::chrono::milliseconds time);
    // Blocks while paused; false when the session is to end.
    bool waitWhilePaused();
    // Blocks while paused with a picture already shown; false when the session is to end.
    bool waitForPictureWork();
    void noteDuration(double seconds);
    void noteDisplayAspect(double aspect);
    void publishPicture(Picture picture);
    void soundPlaying();
    void videoFinished();
    void audioFinished();

    platform::audio::RunningClock& clock() { return clock_; }
    const platform::audio::RunningClock& clock() const { return clock_; }
    std::atomic<int>& volume() { return volume_; }

  private:
    void startClockWhenReady();
    void endWhenBothFinished();

    platform::audio::RunningClock clock_;
    std::atomic<int> volume_{100};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool paused_ = false;
    bool clockStarted_ = false;
    bool soundPlaying_ = false;
    bool videoFinished_ = false;
    bool audioFinished_ = false;
    bool started_ = false;
    bool ended_ = false;
    double duration_ = 0.0;
    double displayAspect_ = 0.0;
    Picture picture_;
    std::uint64_t pictureSerial_ = 0;
    bool pictureInSession_ = false;
};

}  // namespace qaj
