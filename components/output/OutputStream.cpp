#include "components/output/OutputStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace output {

namespace {

constexpr double kLowMarkSeconds = 0.25;
// What goes to the device at once is its period, which keeps refills ahead of it; each wake of
// ours cost more than decoding what it fed.
constexpr double kLongestChunkSeconds = kLowMarkSeconds / 2;
constexpr auto kDrainTick = std::chrono::milliseconds(10);
// A device whose clock stands this long has stopped playing; its sound counts as heard.
constexpr int kStalledTicks = 100;
constexpr std::uint64_t kNoWrite = std::numeric_limits<std::uint64_t>::max();

bool playable(const platform::media::PcmFormat& format) {
    return format.sampleRate >= 1000 && format.sampleRate <= 384000 && format.channels >= 1 &&
           format.channels <= 8 && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
}

}  // namespace

OutputStream::OutputStream(DeviceOpener openDevice) : openDevice_(std::move(openDevice)) {}

OutputStream::~OutputStream() {
    stop();
}

void OutputStream::setParam(std::int32_t id, std::intptr_t value) {
    const std::lock_guard lock(mutex_);
    const auto number = static_cast<int>(std::clamp<std::intptr_t>(value, 0, 1 << 30));
    // The format of an open stream is the one it plays; a new one takes effect at the next open.
    if (device_ && id >= 4 && id <= 6) {
        return;
    }
    switch (id) {
        case 4:
            format_.sampleRate = number;
            break;
        case 5:
            format_.channels = number;
            break;
        case 6:
            format_.bitsPerSample = number;
            break;
        case 7:
            volume_ = {static_cast<std::uint16_t>(value & 0xffff),
                       static_cast<std::uint16_t>((value >> 16) & 0xffff)};
            applyVolume();
            break;
        case 8:
            muted_ = value != 0;
            applyVolume();
            break;
        default:
            break;
    }
}

void OutputStream::applyVolume() {
    if (device_) {
        device_->setVolume(muted_ ? 0 : volume_.left, muted_ ? 0 : volume_.right);
    }
}

bool OutputStream::open(Refill refill) {
    std::unique_lock lock(mutex_);
    if (device_ || refill == nullptr || !playable(format_)) {
        return false;
    }
    device_ = openDevice_(format_);
    if (!device_) {
        return false;
    }
    applyVolume();
    refill_ = refill;
    queue_.clear();
    queueStart_ = 0;
    deviceBytes_ = 0;
    writes_ = 0;
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

std::int32_t OutputStream::write(const void* buffer, std::int32_t size) {
    const std::lock_guard lock(mutex_);
    if (!device_ || buffer == nullptr || size <= 0) {
        return 0;
    }
    // The queue keeps its room from song to song; only its unplayed tail moves forward.
    if (queueStart_ > 0 && queueStart_ >= queue_.size() / 2) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueStart_));
        queueStart_ = 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    queue_.insert(queue_.end(), bytes, bytes + size);
    ++writes_;
    changed_.notify_all();
    return size;
}

void OutputStream::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
        // A write waiting for the device would hold the stop up to a period.
        if (device_) {
            device_->interrupt();
        }
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    const std::lock_guard lock(mutex_);
    if (device_) {
        device_->close();
        device_.reset();
    }
    queue_.clear();
    queueStart_ = 0;
    deviceBytes_ = 0;
    refill_ = nullptr;
}

std::int32_t OutputStream::heldBytes() const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(heldLocked(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t OutputStream::unheardByDeviceLocked() const {
    if (!device_) {
        return 0;
    }
    // Rounded: the device's clock stops at a sum of fractions that may fall a hair short.
    const auto heard =
        static_cast<std::int64_t>(std::llround(device_->playedSeconds() * format_.sampleRate)) *
        format_.bytesPerFrame();
    return std::max<std::int64_t>(deviceBytes_ - heard, 0);
}

std::int64_t OutputStream::heldLocked() const {
    return static_cast<std::int64_t>(queue_.size() - queueStart_) + unheardByDeviceLocked();
}

void OutputStream::run() {
    const std::int64_t frameBytes = format_.bytesPerFrame();
    const std::int64_t lowMark =
        static_cast<std::int64_t>(kLowMarkSeconds * format_.sampleRate) * frameBytes;
    const double chunkSeconds = std::min(device_->periodSeconds(), kLongestChunkSeconds);
    const auto chunkBytes = static_cast<std::size_t>(
        std::max<std::int64_t>(static_cast<std::int64_t>(chunkSeconds * format_.sampleRate), 1) *
        frameBytes);
    std::vector<std::uint8_t> chunk(chunkBytes);

    // Each mark names the count of writes it was made at; a write makes them all stale.
    std::uint64_t refillIdleAt = kNoWrite;  // the refill brought nothing
    std::uint64_t flushedAt = kNoWrite;
    std::uint64_t askedDrainedAt = kNoWrite;  // the refill was asked once more, all heard
    std::int64_t lastUnheard = -1;
    int stalledTicks = 0;

    std::unique_lock lock(mutex_);
    const auto callRefill = [&] {
        const std::uint64_t before = writes_;
        lock.unlock();
        refill_();
        lock.lock();
        if (writes_ == before) {
            refillIdleAt = before;
        }
    };
    while (!stopping_) {
        const std::uint64_t epoch = writes_;
        // Play begins with the first write; until then the player is still opening the song.
        if (epoch == 0) {
            changed_.wait(lock);
            continue;
        }
        if (refillIdleAt != epoch && heldLocked() < lowMark) {
            callRefill();
            continue;
        }
        const std::size_t pending = queue_.size() - queueStart_;
        if (pending > 0) {
            const std::size_t size = std::min(pending, chunkBytes);
            std::memcpy(chunk.data(), queue_.data() + queueStart_, size);
            queueStart_ += size;
            deviceBytes_ += static_cast<std::int64_t>(size);
            lock.unlock();
            device_->write(std::span<const std::uint8_t>(chunk.data(), size));
            lock.lock();
            continue;
        }
        // A device whose clock stands has stopped playing (a card unplugged): what it holds
        // counts as heard, so the player still reaches its end.
        const auto waitForDevice = [&] {
            const std::int64_t unheard = unheardByDeviceLocked();
            stalledTicks = unheard == lastUnheard ? stalledTicks + 1 : 0;
            lastUnheard = unheard;
            if (stalledTicks >= kStalledTicks) {
                deviceBytes_ -= unheard;
                stalledTicks = 0;
                return;
            }
            changed_.wait_for(lock, kDrainTick);
        };
        if (refillIdleAt != epoch) {
            // The device holds enough; wait for it to play down to the mark.
            waitForDevice();
            continue;
        }
        // The player has nothing more for now: let the device play out what it holds, then
        // ask once more, since the player may be waiting for exactly that (a song's end).
        if (flushedAt != epoch) {
            flushedAt = epoch;
            lock.unlock();
            device_->flush();
            lock.lock();
            continue;
        }
        if (unheardByDeviceLocked() > 0) {
            waitForDevice();
            continue;
        }
        if (askedDrainedAt != epoch) {
            askedDrainedAt = epoch;
            callRefill();
            continue;
        }
        changed_.wait(lock, [&] { return stopping_ || writes_ != epoch; });
    }
}

}  // namespace output
