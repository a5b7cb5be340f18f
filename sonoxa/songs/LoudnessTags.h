#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/abi/TargetType.h"

namespace sonoxa {

// A song's or an album's gated loudness and true peak (linear), as the gains are reckoned from.
struct LoudnessLevel {
    double lufs = 0;
    double truePeak = 0;
};

enum class LoudnessTagOutcome {
    Written,
    CannotCarry,  // RA: its players read no such tags
    Failed,       // the target is as it was
};

struct LoudnessTagResult {
    LoudnessTagOutcome outcome;
    std::string reason;  // why, unless written
};

// Writes a finished target's track gain and peak, and the album's when given, where its
// players read them: ReplayGain 2.0's REPLAYGAIN_TRACK_GAIN, _TRACK_PEAK, _ALBUM_GAIN and
// _ALBUM_PEAK as TXXX frames of MP3's ID3v2.3 tag, of WAV's "id3 " chunk and of DAC's leading
// tag, as Vorbis comments of FLAC and Ogg Vorbis, MP4 freeform atoms
// (----:com.apple.iTunes:REPLAYGAIN_…) of ALAC and AAC, ASF attributes of WMA; Opus gets
// R128_TRACK_GAIN and R128_ALBUM_GAIN in Q7.8 instead. Every other tag stays. The target is
// replaced whole through a copy, or left as it was.
LoudnessTagResult writeLoudnessTags(const std::filesystem::path& target, TargetType type,
                                    const LoudnessLevel& track,
                                    const std::optional<LoudnessLevel>& album);

}  // namespace sonoxa
