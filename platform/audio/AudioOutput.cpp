/*
 * Holds the volume set from any thread and applies it to samples on the writing thread.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/SoftwareVolume.h"

namespace platform::audio {

void AudioOutput::setVolume(std::uint16_t left, std::uint16_t right) {
    // Left 0x8000 and right 0xffff are stored as 0xffff8000.
    volume_.store(left | static_cast<std::uint32_t>(right) << 16);
}

std::span<const std::uint8_t> AudioOutput::withVolume(std::span<const std::uint8_t> pcm,
                                                      const media::PcmFormat& format) {
    const std::uint32_t volume = volume_.load();
    if (volume == 0xffffffffU) {
        return pcm;
    }
    // scaled_ is reused, so the returned span lasts only until the next call.
    scaled_.assign(pcm.begin(), pcm.end());
    applyVolume(
        scaled_, format,
        {static_cast<std::uint16_t>(volume & 0xffff), static_cast<std::uint16_t>(volume >> 16)});
    return scaled_;
}

}  // namespace platform::audio
