#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/RunningClock.h"

namespace platform::audio {

// Discards the sound but takes it at the pace a sound card would, so a player's clock advances
// as with one. For machines without a device and for tests.
class NullAudioOutput : public AudioOutput {
  public:
    void open(const media::PcmFormat& format) override;
    void write(std::span<const std::uint8_t> pcm) override;
    double playedSeconds() const override;
    void flush() override;
    void pause(bool paused) override;
    void close() override;

  private:
    media::PcmFormat format_;
    RunningClock played_;
    double written_ = 0.0;
    bool paused_ = false;
};

}  // namespace platform::audio
