#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/media/PcmFormat.h"

namespace xevo {

// One gain over interleaved PCM of the engine's formats (8-bit unsigned, 16 or 32-bit signed),
// rounded and held to full scale; a gain of 0 dB hands the sound on untouched.
class PcmGain {
  public:
    PcmGain(platform::media::PcmFormat format, double gainDb);

    // The stretch with the gain applied, valid until the next call.
    std::span<const std::uint8_t> apply(std::span<const std::uint8_t> pcm);

  private:
    platform::media::PcmFormat format_;
    double factor_;
    std::vector<std::uint8_t> buffer_;  // grows to the largest stretch, then is reused
};

}  // namespace xevo
