#include "platform/audio/AudioOutputFactory.h"

#include <cstdio>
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
    // Lets a test or a user without a sound card hear afterwards what was played.
    if (const char* capture = std::getenv("QAJ_AUDIO_CAPTURE"); capture != nullptr && *capture) {
        try {
            silent->captureTo(capture);
        } catch (const AudioError& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
    silent->open(format);
    return silent;
}

}  // namespace platform::audio
