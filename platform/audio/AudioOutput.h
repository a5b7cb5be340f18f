#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/media/PcmFormat.h"

namespace platform::audio {

// Where a player's sound goes. One thread opens, writes, pauses and closes; playedSeconds()
// and setVolume() are safe from any thread.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    // Throws AudioError when the device cannot play this format.
    virtual void open(const media::PcmFormat& format) = 0;
    // Queues interleaved PCM, blocking while the device is full, so a writer keeps real-time pace.
    virtual void write(std::span<const std::uint8_t> pcm) = 0;
    // Seconds of sound heard since open(): the clock of a player.
    virtual double playedSeconds() const = 0;
    // Starts playing what is queued even when it is less than the device waits for before
    // starting: the end of a sound.
    virtual void flush() = 0;
    // Holds the sound (and the clock) where it is; nothing queued is lost.
    virtual void pause(bool paused) = 0;
    virtual void close() = 0;

    // 0..100, applied to the samples as they are written.
    void setVolume(int percent);
    int volume() const { return volume_.load(); }

  protected:
    // The samples at the current volume; points into a buffer of ours unless at full volume.
    std::span<const std::uint8_t> withVolume(std::span<const std::uint8_t> pcm,
                                             const media::PcmFormat& format);

  private:
    std::atomic<int> volume_{100};
    std::vector<std::uint8_t> scaled_;
};

}  // namespace platform::audio
