/*
 * Writes a sine tone into interleaved stereo blocks, with the sample count choosing the note and a
 * running phase shaping the wave, both kept between calls so that blocks join smoothly.
 */
#include "tools/sample_video/ToneMaker.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sample_video {

ToneMaker::ToneMaker(int sampleRate) : sampleRate_(sampleRate) {}

void ToneMaker::fill(std::span<std::int16_t> stereo) {
    static constexpr std::array<int, 8> kScaleSemitones{0, 2, 4, 5, 7, 9, 11, 12};
    constexpr double kAmplitude = 0.25 * 32767.0;
    // A trailing odd element is left untouched.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const auto second = static_cast<std::size_t>(sample_ / sampleRate_);
        const int semitones = kScaleSemitones[second % kScaleSemitones.size()];
        // Twelve semitones double the pitch, so the last note is 880 Hz.
        const double hz = 440.0 * std::exp2(semitones / 12.0);
        const auto value = static_cast<std::int16_t>(
            std::lround(kAmplitude * std::sin(2.0 * std::numbers::pi * phase_)));
        stereo[i] = value;
        stereo[i + 1] = value;
        phase_ += hz / sampleRate_;
        phase_ -= std::floor(phase_);
        ++sample_;
    }
}

}  // namespace sample_video
