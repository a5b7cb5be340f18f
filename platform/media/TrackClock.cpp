#include "platform/media/TrackClock.h"

#include <cmath>

namespace platform::media {

namespace {

// Containers round timestamps to their time base (Matroska to the millisecond): a stamp this
// close to the count is the same time, not a jump.
constexpr double kStampSlack = 0.002;

}  // namespace

TrackClock::TrackClock(double secondsPerTick, std::int64_t start)
    : secondsPerTick_(secondsPerTick), start_(start) {}

double TrackClock::place(std::optional<std::int64_t> timestamp, int samples, int rate) {
    if (timestamp) {
        const double stamped = static_cast<double>(*timestamp - start_) * secondsPerTick_;
        if (!counting_ || std::abs(stamped - end_) > kStampSlack) {
            end_ = stamped;
        }
        counting_ = true;
    }
    const double start = end_;
    if (rate > 0) {
        end_ += static_cast<double>(samples) / rate;
    }
    return start;
}

std::int64_t TrackClock::timestampAt(double seconds) const {
    return start_ + std::llround(seconds / secondsPerTick_);
}

}  // namespace platform::media
