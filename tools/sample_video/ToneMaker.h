#pragma once

#include <cstdint>
#include <span>

namespace sample_video {

// A stereo tone that steps up a major scale from A440, one note a second, then starts over.
class ToneMaker {
  public:
    explicit ToneMaker(int sampleRate);

    // Fills interleaved 16-bit stereo, continuing where the last call stopped.
    void fill(std::span<std::int16_t> stereo);

  private:
    int sampleRate_;
    std::int64_t sample_ = 0;
    double phase_ = 0.0;  // in cycles, kept in [0, 1) so the pitch steps without clicks
};

}  // namespace sample_video
