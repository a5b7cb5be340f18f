#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/loudness/LoudnessMeasure.h"

namespace loudness {

// ReplayGain 2.0: the gain that brings the song to -18 LUFS.
double replayGainDb(double lufs);
// As players read REPLAYGAIN_*_GAIN: "-6.48 dB", "+0.00 dB" (never "-0.00").
std::string replayGainText(double gainDb);
// As players read REPLAYGAIN_*_PEAK: the linear peak, "0.988553".
std::string replayPeakText(double peak);

// Opus's R128_TRACK_GAIN and R128_ALBUM_GAIN: the gain to -23 LUFS in Q7.8 (1/256 dB),
// rounded and held to 16 bits.
std::int16_t r128GainQ78(double lufs);

// A plain gain towards targetLufs that never lifts the true peak above -1 dBTP; none for a
// measure without integrated loudness.
std::optional<double> normalizeGainDb(const LoudnessMeasure& measure, double targetLufs);

}  // namespace loudness
