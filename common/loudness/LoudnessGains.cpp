/*
 * Turns a measured loudness and peak into decibel gains, tag text and fixed-point values. The tag
 * gains are a fixed reference minus the loudness and ignore the peak; normalizeGainDb takes its
 * target from the caller and lets the peak hold the gain down.
 */
#include "common/loudness/LoudnessGains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace loudness {

namespace {

constexpr double kReplayGainReferenceLufs = -18.0;
constexpr double kR128ReferenceLufs = -23.0;
constexpr double kPeakCeilingDbtp = -1.0;

// Long enough for any double these print.
constexpr std::size_t kTextSize = 400;

}  // namespace

double replayGainDb(double lufs) {
    return kReplayGainReferenceLufs - lufs;
}

std::string replayGainText(double gainDb) {
    // Rounded first, so a gain just below zero reads "+0.00 dB"; adding 0.0 turns -0 into +0.
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%+.2f dB", std::round(gainDb * 100.0) / 100.0 + 0.0);
    return text;
}

std::string replayPeakText(double peak) {
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%.6f", peak);
    return text;
}

std::int16_t r128GainQ78(double lufs) {
    // -10 LUFS gives (-23 + 10) * 256 = -3328. Clamped before the cast, since converting an
    // out-of-range double is undefined.
    const double q78 = std::round((kR128ReferenceLufs - lufs) * 256.0);
    return static_cast<std::int16_t>(std::clamp(q78,
                                                double{std::numeric_limits<std::int16_t>::min()},
                                                double{std::numeric_limits<std::int16_t>::max()}));
}

std::optional<double> normalizeGainDb(const LoudnessMeasure& measure, double targetLufs) {
    if (!measure.integratedLufs) {
        return std::nullopt;
    }
    const double towardsTarget = targetLufs - *measure.integratedLufs;
    if (measure.truePeak <= 0) {
        return towardsTarget;
    }
    // From -20 LUFS to -14 is +6 dB, but a peak of 0.5 (-6.02 dBTP) limits it to about +5.02.
    return std::min(towardsTarget, kPeakCeilingDbtp - 20.0 * std::log10(measure.truePeak));
}

}  // namespace loudness
