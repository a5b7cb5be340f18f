/*
 * Converts volumes to and from a control's raw range in 64-bit integers, adding half the divisor
 * before dividing to round to the nearest value.
 */
#include "sonoxa/mixer/MixerScale.h"

#include <algorithm>

namespace sonoxa {

namespace {

constexpr std::int64_t kFullScale = 65535;

std::int64_t span(platform::audio::MixerVolumeRange range) {
    return std::int64_t{range.max} - range.min;
}

}  // namespace

long rawVolume(std::uint16_t volume, platform::audio::MixerVolumeRange range) {
    return range.min + static_cast<long>((volume * span(range) + kFullScale / 2) / kFullScale);
}

std::uint16_t scaledVolume(long raw, platform::audio::MixerVolumeRange range) {
    // An empty range would divide by zero, and a reversed one breaks the precondition of
    // std::clamp.
    if (span(range) <= 0) {
        return 0;
    }
    const std::int64_t steps = std::int64_t{std::clamp(raw, range.min, range.max)} - range.min;
    return static_cast<std::uint16_t>((steps * kFullScale + span(range) / 2) / span(range));
}

long rawVolumeToWrite(std::uint16_t volume, long current, platform::audio::MixerVolumeRange range) {
    const long nearest = rawVolume(volume, range);
    const std::uint16_t reading = scaledVolume(current, range);
    // In a range of 0 to 31, raw 16 reads as 33825; volume 34000 rounds to 16 again, so 17 is
    // written.
    if (volume > reading) {
        return std::max(nearest, std::min(current + 1, range.max));
    }
    if (volume < reading) {
        return std::min(nearest, std::max(current - 1, range.min));
    }
    return current;
}

}  // namespace sonoxa
