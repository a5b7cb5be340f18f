#pragma once

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace platform::audio {

// An output opened for `format`: the sound card, or the null output when QAJ_AUDIO=null is
// set or no device takes the format; QAJ_AUDIO_CAPTURE names a file the null output appends
// what it plays to. Never fails.
std::unique_ptr<AudioOutput> openAudioOutput(const media::PcmFormat& format);

}  // namespace platform::audio
