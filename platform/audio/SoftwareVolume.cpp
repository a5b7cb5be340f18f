/*
 * Walks the buffer once, picking a level for each sample by its place in the interleaved frame and
 * rescaling the sample as a fraction of 65535.
 */
#include "platform/audio/SoftwareVolume.h"

#include <algorithm>

namespace platform::audio {

void applyVolume(std::span<std::uint8_t> pcm, const media::PcmFormat& format,
                 ChannelVolume volume) {
    const std::size_t bytes = format.bitsPerSample == 16 ? 2 : 1;
    const std::size_t channels = static_cast<std::size_t>(std::max(format.channels, 1));
    const auto levelOf = [&](std::size_t sample) {
        return std::int64_t{sample % channels == 0 ? volume.left : volume.right};
    };
    // An incomplete sample at the end, such as the odd last byte of 16-bit sound, stays unscaled.
    for (std::size_t i = 0, sample = 0; i + bytes <= pcm.size(); i += bytes, ++sample) {
        const std::int64_t level = levelOf(sample);
        if (bytes == 2) {
            const auto value = static_cast<std::int16_t>(pcm[i] | pcm[i + 1] << 8);
            // Division drops the fraction toward zero: -3 at level 32768 gives -98304 / 65535, so
            // -1.
            const auto scaled = static_cast<std::uint16_t>(value * level / 65535);
            pcm[i] = static_cast<std::uint8_t>(scaled & 0xff);
            pcm[i + 1] = static_cast<std::uint8_t>(scaled >> 8);
        } else {
            pcm[i] = static_cast<std::uint8_t>(128 + (pcm[i] - 128) * level / 65535);
        }
    }
}

}  // namespace platform::audio
