#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "common/loudness/LoudnessMeasure.h"

namespace loudness {

// Measures a song's loudness and true peak from its interleaved PCM as the engine decodes it:
// 8-bit unsigned, or 16 or 32-bit signed little-endian, 1 to 8 channels, by default in FFmpeg's
// default order for their count (6: L R C LFE Ls Rs; the LFE is not counted, surrounds weigh
// 1.41).
// libebur128 is fed in steps of its own 100 ms, (rate + 5) / 10 frames, which for a rate not
// divisible by 10 is the nearest whole frame; after each step from the fourth on its momentary
// loudness is the 400 ms gating block just completed, which is kept.
class LoudnessMeter {
  public:
    // How a channel is weighed, by where its speaker stands.
    enum class Weight { Front, Surround, None };

    // Throws std::invalid_argument for a rate below 10 Hz, other channel counts or depths,
    // std::bad_alloc when libebur128 cannot be set up. `weights`, one per channel, for a
    // layout other than FFmpeg's default for the count.
    LoudnessMeter(int sampleRate, int channels, int bitsPerSample,
                  std::span<const Weight> weights = {});
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Takes the next PCM bytes; chunks may end anywhere, even inside a frame.
    void add(std::span<const std::uint8_t> pcm);
    // What was measured; a sample left incomplete at the end is dropped.
    LoudnessMeasure finish() const;

  private:
    struct State;

    void feed(const std::uint8_t* frames, std::size_t count);

    std::unique_ptr<State> state_;
};

}  // namespace loudness
