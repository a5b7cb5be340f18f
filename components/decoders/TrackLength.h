#pragma once

#include "platform/media/FfmpegSupport.h"

namespace decoders {

// Seconds of sound in the track `probe` opened, from where the sound starts to its end, read
// before anything else: the length the container declares, or, where FFmpeg only guesses it
// from the bit rate and file size, where the packets' timestamps end.
double trackLengthSeconds(platform::media::ffmpeg::StreamDecoder& probe);

}  // namespace decoders
