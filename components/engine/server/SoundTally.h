#pragma once

#include <cstdint>
#include <span>

#include "platform/media/PcmFormat.h"

namespace xevo {

// How much sound went by and a hash of it (64-bit FNV-1a), so what was fed to a target can be
// held against what the finished file decodes to without keeping either.
class SoundTally {
  public:
    explicit SoundTally(platform::media::PcmFormat format);

    // Whole frames of the format.
    void add(std::span<const std::uint8_t> pcm);

    platform::media::PcmFormat format() const { return format_; }
    std::int64_t frames() const { return frames_; }
    std::uint64_t hash() const { return hash_; }

  private:
    platform::media::PcmFormat format_;
    std::int64_t frames_ = 0;
    std::uint64_t hash_;
};

}  // namespace xevo
