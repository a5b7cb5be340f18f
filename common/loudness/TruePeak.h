#pragma once

#include <cstddef>
#include <vector>

namespace loudness {

// The true peak of interleaved sound as BS.1770-4 estimates it: each channel oversampled 4
// times (2 times from 96 kHz, none from 192 kHz) by a 49-tap Hann-windowed sinc, as libebur128
// does, whose own scan costs most of a conversion's time. Floats, and one window of history
// per channel kept between calls, so the inner products vectorise and nothing is allocated
// after the first call of a size.
class TruePeak {
  public:
    TruePeak(int sampleRate, std::size_t channels);

    // Samples at full scale 1.0.
    void add(const float* interleaved, std::size_t frames);
    // The largest, linear, over every channel and both the samples and between them.
    double peak() const { return peak_; }

  private:
    std::size_t factor_ = 1;
    std::size_t length_ = 1;                  // taps of the longest phase
    std::vector<std::vector<float>> phases_;  // the phases between samples, oldest sample first
    std::size_t channels_;
    std::vector<std::vector<float>> lines_;  // per channel: history, then the samples added
    std::vector<float> sums_;                // one phase's outputs for the samples added
    double peak_ = 0.0;
};

}  // namespace loudness
