#pragma once

#include <cstdint>
#include <span>

namespace platform::audio {

// Scales interleaved PCM in place to `percent` (0..100) of its level: 16-bit signed
// little-endian, or 8-bit unsigned around 128.
void applyVolume(std::span<std::uint8_t> pcm, int bitsPerSample, int percent);

}  // namespace platform::audio
