#include "platform/audio/AudioOutputFactory.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/AlsaAudioOutput.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/NullAudioOutput.h"

namespace platform::audio {

std::unique_ptr<AudioOutput> openAudioOutput(const media::PcmFormat& format) {
    const char* choice = std::getenv("QAJ_AUDIO");
    if (choice == nullptr || std::string_view(choice) != "null") {
        auto alsa = std::make_unique<AlsaAudioOutput>();
        try {
            alsa->open(format);
            return alsa;
        } catch (const AudioError&) {
            // No device: play on in silence.
        }
    }
    auto silent = std::make_unique<NullAudioOutput>();
    silent->open(format);
    return silent;
}

}  // namespace platform::audio
