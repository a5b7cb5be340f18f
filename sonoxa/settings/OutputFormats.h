#pragma once

#include <span>
#include <string_view>

#include "common/abi/TargetType.h"

namespace sonoxa {

// What a format entry asks of the engine. Unset fields keep the defaults.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    int bitRate = 128;  // kbit/s; per channel for DAC
    // 0 for rate, channels or bits: as the source (the targets beside the first five)
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// The entries of a target's format list, in the order the stored index counts them.
std::span<const char* const> formatTable(TargetType target);

// Reads rate, bits or bit rate, and channels out of a format entry as the engine wants them.
AudioFormat parseFormat(TargetType target, std::string_view entry);

}  // namespace sonoxa
