#pragma once

#include <optional>

#include "common/abi/TargetType.h"

namespace sonoxa {

// A target's quality on its encoder's own scale, as the converter asks it and the engine takes
// it from the job's settings field: FLAC's compression level, Opus's and AAC's kbit/s, Vorbis's
// q, MP3's VBR -V (MP3's settings field writes it after a "V").
struct QualityScale {
    int lowest = 0;
    int highest = 0;
    int standard = 0;  // what a target asked without a quality gets
};

// None for a target without one (WAV, RA, WMA, DAC carry other settings; ALAC has none).
constexpr std::optional<QualityScale> qualityScale(TargetType target) {
    switch (target) {
        case TargetType::Flac:
            return QualityScale{0, 8, 5};
        case TargetType::Opus:
            return QualityScale{6, 256, 128};
        case TargetType::Vorbis:
            return QualityScale{-1, 10, 5};
        case TargetType::Aac:
            return QualityScale{32, 320, 192};
        case TargetType::Mp3:
            return QualityScale{0, 9, 2};
        case TargetType::Wav:
        case TargetType::Wma:
        case TargetType::Ra:
        case TargetType::Dac:
        case TargetType::Alac:
            break;
    }
    return std::nullopt;
}

}  // namespace sonoxa
