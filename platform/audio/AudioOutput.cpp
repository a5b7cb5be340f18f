#include "platform/audio/AudioOutput.h"

#include <algorithm>

#include "platform/audio/SoftwareVolume.h"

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
    applyVolume(scaled_, format.bitsPerSample, percent);
    return scaled_;
}

}  // namespace platform::audio
