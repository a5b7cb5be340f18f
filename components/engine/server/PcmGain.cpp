/*
 * Scales PCM samples by a factor worked out once from a decibel gain. apply() picks the sample
 * width from the format and writes into a buffer shared by successive calls, so a result must be
 * used before the next one. At a factor of exactly 1 it returns the caller's own span instead.
 */
#include "components/engine/server/PcmGain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace xevo {

namespace {

template <typename Sample>
void scale(const std::uint8_t* in, std::uint8_t* out, std::size_t count, double factor) {
    constexpr double kLowest = std::numeric_limits<Sample>::min();
    constexpr double kHighest = std::numeric_limits<Sample>::max();
    for (std::size_t i = 0; i < count; ++i) {
        Sample sample{};
        std::memcpy(&sample, in + i * sizeof(Sample), sizeof(Sample));
        // Clamping comes before the cast, since converting an out-of-range double is undefined.
        // With factor 10, a 16-bit 20000 becomes 200000 and is held to 32767.
        const auto scaled =
            static_cast<Sample>(std::clamp(std::round(sample * factor), kLowest, kHighest));
        std::memcpy(out + i * sizeof(Sample), &scaled, sizeof(Sample));
    }
}

// 8-bit WAV samples are unsigned around 128.
void scaleUnsigned8(const std::uint8_t* in, std::uint8_t* out, std::size_t count, double factor) {
    constexpr double kMid = 128.0;
    for (std::size_t i = 0; i < count; ++i) {
        // With factor 2, 138 lies 10 above the middle and becomes 148.
        out[i] = static_cast<std::uint8_t>(
            std::clamp(std::round((in[i] - kMid) * factor + kMid), 0.0, 255.0));
    }
}

}  // namespace

// 20 dB gives a factor of 10, and -20 dB gives 0.1.
PcmGain::PcmGain(platform::media::PcmFormat format, double gainDb)
    : format_(format), factor_(std::pow(10.0, gainDb / 20.0)) {}

std::span<const std::uint8_t> PcmGain::apply(std::span<const std::uint8_t> pcm) {
    if (factor_ == 1.0) {
        return pcm;
    }
    if (buffer_.size() < pcm.size()) {
        buffer_.resize(pcm.size());
    }
    switch (format_.bitsPerSample) {
        case 8:
            scaleUnsigned8(pcm.data(), buffer_.data(), pcm.size(), factor_);
            break;
        case 16:
            scale<std::int16_t>(pcm.data(), buffer_.data(), pcm.size() / 2, factor_);
            break;
        default:
            scale<std::int32_t>(pcm.data(), buffer_.data(), pcm.size() / 4, factor_);
            break;
    }
    // The length is the input's, as the buffer may be longer from an earlier call.
    return {buffer_.data(), pcm.size()};
}

}  // namespace xevo
