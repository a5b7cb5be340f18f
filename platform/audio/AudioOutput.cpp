#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

void AudioOutput::setVolume(int percent) {
    volume_.store(std::clamp(percent, 0, 100));
}

std::span<const std::uint8_t> AudioOutput::withVolume(std::span<const std::uint8_t> pcm,
                                                      const media::PcmFormat& format) {
    const int percent = volume_.load();
    if (percent >= 100) {
        return pcm;
    }
    scaled_.assign(pcm.begin(), pcm.end());
    if (format.bitsPerSample == 16) {
        for (std::size_t i = 0; i + 1 < scaled_.size(); i += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, &scaled_[i], sizeof sample);
            sample = static_cast<std::int16_t>(sample * percent / 100);
            std::memcpy(&scaled_[i], &sample, sizeof sample);
        }
    } else {
        // 8-bit PCM is unsigned around 128.
        for (std::uint8_t& sample : scaled_) {
            sample = static_cast<std::uint8_t>(128 + (sample - 128) * percent / 100);
        }
    }
    return scaled_;
}

}  // namespace platform::audio
