#include "components/engine/server/SoundTally.h"

namespace xevo {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kWideSampleBytes = 4;

}  // namespace

SoundTally::SoundTally(platform::media::PcmFormat format)
    : format_(format), hash_(kFnvOffsetBasis) {}

void SoundTally::add(std::span<const std::uint8_t> pcm) {
    frames_ += static_cast<std::int64_t>(pcm.size()) / format_.bytesPerFrame();
    // 32-bit samples reach the lossless encoders as 24-bit sound: their lowest byte is not kept.
    const bool skipsLowest = format_.bitsPerSample == 32;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        if (!skipsLowest || i % kWideSampleBytes != 0) {
            hash_ = (hash_ ^ pcm[i]) * kFnvPrime;
        }
    }
}

}  // namespace xevo
