#pragma once

#include <cstdint>
#include <span>

#include "platform/media/PcmFormat.h"

namespace platform::audio {

// 0 ... 65535 per channel; 65535 leaves the sound as it is.
struct ChannelVolume {
    std::uint16_t left = 65535;
    std::uint16_t right = 65535;
};

// Scales interleaved PCM in place: 16-bit signed little-endian, or 8-bit unsigned around 128.
// A mono sound takes the left volume; channels past the second take the right one.
void applyVolume(std::span<std::uint8_t> pcm, const media::PcmFormat& format, ChannelVolume volume);

}  // namespace platform::audio
