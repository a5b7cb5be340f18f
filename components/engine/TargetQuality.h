#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/abi/TargetType.h"

namespace xevo {

// MP3's settings field when the job asks for a constant bit rate (a blank).
inline constexpr int kMp3ConstantBitRate = -1;

// The quality a job's settings field (tagText up to the first 0x01) asks of its target, on
// the target's own scale: FLAC's compression level, Opus's and AAC's kbit/s, Vorbis's q, MP3's
// LAME -V (or kMp3ConstantBitRate); a blank is the target's default. The five older targets
// other than MP3 carry other settings there, and get 0. Empty when outside the scale.
std::optional<int> targetQuality(sonoxa::TargetType type, std::string_view tagText);

// Why targetQuality refuses the field, naming the scale; empty when it does not.
std::string qualityRefusal(sonoxa::TargetType type, std::string_view tagText);

}  // namespace xevo
