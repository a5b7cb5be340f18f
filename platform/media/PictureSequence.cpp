#include "platform/media/PictureSequence.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/media/FrameSelector.h"
#include "platform/media/PictureScaler.h"

extern "C" {
#include <libavutil/cpu.h>
}

namespace platform::media {

namespace {

// Enough to ride out a frame that decodes slowly; each holds a decoded frame.
constexpr std::size_t kQueuedFrames = 4;

// The scaling has a thread of its own beside the decoder, which threads of its own on every
// core would only make wait for each other.
int decoderThreads() {
    return std::max(1, av_cpu_count() - 1);
}

// What the decoding thread found at one of the times.
struct Slot {
    enum class Kind { NewPicture, SamePicture, End, Failed };
    Kind kind = Kind::End;
    double seconds = 0.0;
    ffmpeg::FramePtr frame = ffmpeg::allocateFrame();  // the picture of NewPicture
    std::exception_ptr failure;                        // of Failed
};

}  // namespace

struct PictureSequence::Impl {
    FrameSelector selector;  // the decoding thread's once started
    PictureScaler scaler;    // the caller's
    RgbImage picture;        // the caller's: the last picture scaled
    const double aspect;
    const double duration;
    bool ended = false;  // the caller's: the end or a failure was handed out

    // A ring: the slots from `consumed` to `produced` are filled and the caller's, the others
    // the decoding thread's. The counts change under the mutex only.
    std::array<Slot, kQueuedFrames> slots;
    std::mutex mutex;
    std::condition_variable_any changed;
    std::uint64_t produced = 0;
    std::uint64_t consumed = 0;

    std::jthread decoding;  // last, so it is stopped and joined before the rest goes

    explicit Impl(const std::filesystem::path& file)
        : selector(file, decoderThreads()),
          scaler(file),
          aspect(selector.displayAspect()),
          duration(selector.decoder().durationSeconds()) {}

    void decode(const std::stop_token& stop, double from, int rate);
    bool describe(const std::stop_token& stop, double seconds, std::uint64_t& lastNumber);
    Slot* emptySlot(const std::stop_token& stop);
    void publish();
    Slot& filledSlot();
    void release();
};

Slot* PictureSequence::Impl::emptySlot(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    const bool free =
        changed.wait(lock, stop, [this] { return produced - consumed < kQueuedFrames; });
    if (!free || stop.stop_requested()) {
        return nullptr;
    }
    return &slots[produced % kQueuedFrames];
}

void PictureSequence::Impl::publish() {
    {
        const std::lock_guard lock(mutex);
        ++produced;
    }
    changed.notify_all();
}

Slot& PictureSequence::Impl::filledSlot() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return produced != consumed; });
    return slots[consumed % kQueuedFrames];
}

void PictureSequence::Impl::release() {
    {
        const std::lock_guard lock(mutex);
        ++consumed;
    }
    changed.notify_all();
}

// Fills the next slot with what is on screen at `seconds`; false when the sequence is over.
bool PictureSequence::Impl::describe(const std::stop_token& stop, double seconds,
                                     std::uint64_t& lastNumber) {
    const TimedFrame* onScreen = selector.frameAt(seconds);
    Slot* slot = emptySlot(stop);
    if (slot == nullptr) {
        return false;
    }
    slot->seconds = seconds;
    if (onScreen == nullptr) {
        slot->kind = Slot::Kind::End;
    } else if (onScreen->number == lastNumber) {
        slot->kind = Slot::Kind::SamePicture;
    } else {
        selector.handOver(slot->frame);
        slot->kind = Slot::Kind::NewPicture;
        lastNumber = onScreen->number;
    }
    publish();
    return onScreen != nullptr;
}

void PictureSequence::Impl::decode(const std::stop_token& stop, double from, int rate) {
    std::exception_ptr failure;
    try {
        if (from > 0) {
            selector.seek(from);
        }
        std::uint64_t lastNumber = 0;  // frames are numbered from 1
        for (long k = 0; describe(stop, from + static_cast<double>(k) / rate, lastNumber); ++k) {
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Handed over only once this thread's handler is done with it, so the caller's thread
    // holds the last reference and frees it.
    if (failure != nullptr) {
        if (Slot* slot = emptySlot(stop)) {
            slot->kind = Slot::Kind::Failed;
            slot->failure = std::move(failure);
            publish();
        }
    }
}

PictureSequence::PictureSequence(const std::filesystem::path& file)
    : impl_(std::make_unique<Impl>(file)) {}

PictureSequence::~PictureSequence() = default;

double PictureSequence::displayAspect() const {
    return impl_->aspect;
}

double PictureSequence::durationSeconds() const {
    return impl_->duration;
}

void PictureSequence::start(double from, int rate, int width, int height) {
    Impl& d = *impl_;
    d.scaler.setOutputSize(width, height);
    d.decoding =
        std::jthread([&d, from, rate](const std::stop_token& stop) { d.decode(stop, from, rate); });
}

PictureSequence::Picture PictureSequence::next() {
    Impl& d = *impl_;
    if (d.ended) {
        return {};
    }
    Slot& slot = d.filledSlot();
    // The slot goes back to the decoding thread however this call ends.
    struct Release {
        Impl& d;
        Slot& slot;
        ~Release() {
            av_frame_unref(slot.frame.get());
            slot.failure = nullptr;
            d.release();
        }
    } const release{d, slot};
    switch (slot.kind) {
        case Slot::Kind::NewPicture:
            d.scaler.scale(*slot.frame, d.picture);
            break;
        case Slot::Kind::SamePicture:
            break;
        case Slot::Kind::End:
            d.ended = true;
            return {nullptr, slot.seconds};
        case Slot::Kind::Failed:
            d.ended = true;
            std::rethrow_exception(slot.failure);
    }
    return {&d.picture, slot.seconds};
}

}  // namespace platform::media
