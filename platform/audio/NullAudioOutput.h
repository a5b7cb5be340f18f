#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/RunningClock.h"
#include "platform/fs/FileDescriptor.h"

namespace platform::audio {

// Discards the sound but takes it at the pace a sound card would, so a player's clock advances
// as with one. For machines without a device and for tests, which may drive its time and
// keep what it would have played.
class NullAudioOutput : public AudioOutput {
  public:
    explicit NullAudioOutput(const TimeSource& time = steadyTime()) : time_(time), played_(time) {}

    // Appends the sound as the device would play it (volume applied) to `file`, created for
    // the user alone. Throws AudioError when it cannot be opened.
    void captureTo(const std::filesystem::path& file);

    void open(const media::PcmFormat& format) override;
    void write(std::span<const std::uint8_t> pcm) override;
    double periodSeconds() const override;
    void interrupt() override;
    double playedSeconds() const override;
    void flush() override;
    void pause(bool paused) override;
    void close() override;

  private:
    // Until `seconds` of sound fit; false when interrupted.
    bool waitForRoom(double seconds);

    const TimeSource& time_;
    media::PcmFormat format_;
    RunningClock played_;
    double written_ = 0.0;
    bool paused_ = false;
    UniqueFd capture_;
    // The writer waits on woken_; interrupted_ is set from any thread, cleared by open().
    std::mutex waitGuard_;
    std::condition_variable woken_;
    bool interrupted_ = false;
};

}  // namespace platform::audio
