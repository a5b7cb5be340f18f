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
    // Seconds of sound the device takes each time it wakes to be fed, after open(): a writer
    // that hands over this much at a time wakes no more often than the device does.
    virtual double periodSeconds() const = 0;
    // Ends a write() that waits for room and has later ones take nothing until the next
    // open(); from any thread. A device whose write waits at most one period needs nothing.
    virtual void interrupt() {}
    // Seconds of sound heard since open(): the clock of a player.
    virtual double playedSeconds() const = 0;
    // Starts playing what is queued even when it is less than the device waits for before
    // starting: the end of a sound.
    virtual void flush() = 0;
    // Holds the sound (and the clock) where it is; nothing queued is lost.
    virtual void pause(bool paused) = 0;
    virtual void close() = 0;

    // 0 ... 65535 per channel (the mixer's scale), applied to the samples as they are written.
    void setVolume(std::uint16_t left, std::uint16_t right);

  protected:
    // The samples at the current volume; points into a buffer of ours unless at full volume.
    std::span<const std::uint8_t> withVolume(std::span<const std::uint8_t> pcm,
                                             const media::PcmFormat& format);

  private:
    // Left in the low half, right in the high half: one atomic, so a pair is never torn.
    std::atomic<std::uint32_t> volume_{0xffffffffU};
    std::vector<std::uint8_t> scaled_;
};

}  // namespace platform::audio
