#include "platform/audio/SoftwareVolume.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

void applyVolume(std::span<std::uint8_t> pcm, int bitsPerSample, int percent) {
    percent = std::clamp(percent, 0, 100);
    if (bitsPerSample == 16) {
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(pcm[i] | pcm[i + 1] << 8);
            const auto scaled = static_cast<std::uint16_t>(sample * percent / 100);
            pcm[i] = static_cast<std::uint8_t>(scaled & 0xff);
            pcm[i + 1] = static_cast<std::uint8_t>(scaled >> 8);
        }
    } else {
        for (std::uint8_t& sample : pcm) {
            sample = static_cast<std::uint8_t>(128 + (sample - 128) * percent / 100);
        }
    }
}

}  // namespace platform::audio
