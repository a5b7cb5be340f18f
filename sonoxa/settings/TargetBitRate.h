#pragma once

#include <string>

#include "sonoxa/settings/OutputFormats.h"

namespace sonoxa {

// The bit rate a job asks the engine for, in kbit/s: the format's, but for WMA its profile's
// (the format list gives WMA rate, bits and channels only).
int jobBitRate(TargetType target, const AudioFormat& format, const std::string& wmaProfile);

// The bit rate of the file the engine writes, in kbit/s: PCM's for WAV; for MP3 the format's,
// at most what LAME allows at the sample rate (64 at 8 to 12 kHz, 160 at 16 to 24 kHz); AC-3 at
// the job's rate for RA; for WMA the profile's with what wmav2 and ASF add; for DAC the
// per-channel rate, at most what FFmpeg's AAC encoder reaches at 44.1 kHz, times the channels.
int targetBitRate(TargetType target, const AudioFormat& format, const std::string& wmaProfile);

// The bit rate the estimate reckons for a quality on a target's own scale (the targets beside
// the first five, and MP3 in VBR), in kbit/s: for FLAC and ALAC a share of the PCM rate, Opus
// and AAC the rate asked, Vorbis and LAME's -V their rates for music at that quality. A format
// entry that keeps the source's rate, channels or bits counts CD's (44.1 kHz, stereo, 16 bit).
int scaledBitRate(TargetType target, const AudioFormat& format, int quality);

}  // namespace sonoxa
