#include "common/loudness/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loudness {

namespace {

constexpr std::size_t kTaps = 49;
constexpr int kTwiceOversampledFrom = 96000;
constexpr int kNotOversampledFrom = 192000;

std::size_t factorFor(int sampleRate) {
    if (sampleRate >= kNotOversampledFrom) {
        return 1;
    }
    return sampleRate >= kTwiceOversampledFrom ? 2 : 4;
}

// Tap j of the windowed sinc belongs to phase j % factor; the phase's output at sample n sums
// tap j times x[n - j / factor]. Phase 0 is the sample itself, delayed.
std::vector<std::vector<float>> phasesOf(std::size_t factor, std::size_t length) {
    std::vector<std::vector<float>> phases(factor - 1, std::vector<float>(length, 0.0F));
    for (std::size_t j = 0; j < kTaps; ++j) {
        const std::size_t phase = j % factor;
        if (phase == 0) {
            continue;
        }
        const double m = static_cast<double>(j) - static_cast<double>(kTaps - 1) / 2.0;
        const double x = m * std::numbers::pi / static_cast<double>(factor);
        const double sinc = std::abs(m) < 1e-6 ? 1.0 : std::sin(x) / x;
        const double hann = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(j) /
                                                  static_cast<double>(kTaps - 1)));
        phases[phase - 1][length - 1 - j / factor] = static_cast<float>(sinc * hann);
    }
    return phases;
}

}  // namespace

TruePeak::TruePeak(int sampleRate, std::size_t channels)
    : factor_(factorFor(sampleRate)),
      length_((kTaps + factor_ - 1) / factor_),
      phases_(factor_ > 1 ? phasesOf(factor_, length_) : std::vector<std::vector<float>>{}),
      channels_(channels),
      lines_(channels, std::vector<float>(length_ - 1, 0.0F)) {}

void TruePeak::add(const float* interleaved, std::size_t frames) {
    const std::size_t history = length_ - 1;
    float highest = static_cast<float>(peak_);
    for (std::size_t c = 0; c < channels_; ++c) {
        std::vector<float>& line = lines_[c];
        line.resize(history + frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const float sample = interleaved[i * channels_ + c];
            line[history + i] = sample;
            highest = std::max(highest, std::abs(sample));
        }
        // Each tap over every sample, so the loops run across samples and vectorise; the
        // window of sample i runs from the oldest sample a phase reaches to i.
        sums_.resize(frames);
        for (const auto& phase : phases_) {
            std::fill(sums_.begin(), sums_.end(), 0.0F);
            for (std::size_t k = 0; k < length_; ++k) {
                const float tap = phase[k];
                const float* from = line.data() + k;
                for (std::size_t i = 0; i < frames; ++i) {
                    sums_[i] += tap * from[i];
                }
            }
            for (const float sum : sums_) {
                highest = std::max(highest, std::abs(sum));
            }
        }
        std::copy(line.end() - static_cast<std::ptrdiff_t>(history), line.end(), line.begin());
    }
    peak_ = highest;
}

}  // namespace loudness
