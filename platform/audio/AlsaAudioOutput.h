#pragma once

#include <cstdint>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/RunningClock.h"

using snd_pcm_t = struct _snd_pcm;

namespace platform::audio {

// The "default" ALSA device with a small buffer, so pausing and seeking answer at once.
class AlsaAudioOutput : public AudioOutput {
  public:
    AlsaAudioOutput() = default;
    ~AlsaAudioOutput() override;
    AlsaAudioOutput(const AlsaAudioOutput&) = delete;
    AlsaAudioOutput& operator=(const AlsaAudioOutput&) = delete;

    void open(const media::PcmFormat& format) override;
    void write(std::span<const std::uint8_t> pcm) override;
    double periodSeconds() const override;
    double playedSeconds() const override;
    void flush() override;
    void pause(bool paused) override;
    void close() override;

  private:
    // Re-reads how much of the written sound the device still holds.
    void measure();

    snd_pcm_t* pcm_ = nullptr;
    media::PcmFormat format_;
    std::int64_t writtenFrames_ = 0;
    std::int64_t periodFrames_ = 0;
    bool hardwarePause_ = false;
    // Measured at each write by the writing thread, read by any thread between writes.
    RunningClock played_;
};

}  // namespace platform::audio
