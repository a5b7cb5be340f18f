#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoftwareVolume.h"
#include "platform/media/PcmFormat.h"

namespace output {

// The sound output a player feeds: it copies what it is handed, plays it on a thread of its
// own, and calls the player's refill whenever less than a quarter second is left unheard.
//
// Threads: the player calls every operation from its own thread; the refill runs on the
// stream's thread and may call write(). Everything shared lives under mutex_.
class OutputStream {
  public:
    using Refill = void (*)();
    using DeviceOpener = std::function<std::unique_ptr<platform::audio::AudioOutput>(
        const platform::media::PcmFormat&)>;

    explicit OutputStream(DeviceOpener openDevice);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // 4, 5, 6: rate, channels, bits of what will be written (before open); 7: volume, left
    // in the low 16 bits and right in the high ones, 0 ... 65535; 8: non-zero mutes.
    void setParam(std::int32_t id, std::intptr_t value);
    // False for an unplayable format or a stream already open.
    bool open(Refill refill);
    // Copies `size` bytes; 0 when not open.
    std::int32_t write(const void* buffer, std::int32_t size);
    // Drops what is held, ends the thread and lets go of the device. Never from the refill.
    void stop();
    // Bytes written and not yet heard.
    std::int32_t heldBytes() const;

  private:
    void run();
    void applyVolume();
    std::int64_t heldLocked() const;
    std::int64_t unheardByDeviceLocked() const;

    const DeviceOpener openDevice_;
    platform::media::PcmFormat format_;
    platform::audio::ChannelVolume volume_;
    bool muted_ = false;
    Refill refill_ = nullptr;
    std::unique_ptr<platform::audio::AudioOutput> device_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Bytes handed over and not yet given to the device: queue_[queueStart_, queue_.size()).
    std::vector<std::uint8_t> queue_;
    std::size_t queueStart_ = 0;
    std::int64_t deviceBytes_ = 0;
    // Counts writes, so the thread sees whether a refill brought anything.
    std::uint64_t writes_ = 0;
    bool stopping_ = false;
};

}  // namespace output
