#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/abi/TargetType.h"
#include "common/loudness/LoudnessMeasure.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

// A converted song whose target's loudness its engine measured.
struct MeasuredSong {
    int row = 0;
    std::string source;  // its song path: a file, or a cue sheet's track
    std::string target;
    loudness::LoudnessMeasure measure;
};

struct LoudnessTagFailure {
    int row = 0;
    std::string reason;
};

// Which songs of a batch form one album: the tracks of one cue sheet, else the songs of one
// folder whose targets carry the same album tag; "" for a song of no album.
std::string albumKeyOf(const MeasuredSong& song);

// Writes each target's ReplayGain tags (Opus: its R128 gains) and, for `ReplayGain::Album`, its
// album's, gated over all the album's songs as if they were one; a song of no album, or whose
// sound has no loudness (silence), gets what it has. RA carries none. Returns the targets that
// could not take them, each left as it was.
std::vector<LoudnessTagFailure> tagBatchLoudness(std::span<const MeasuredSong> songs,
                                                 TargetType target, ReplayGain mode);

}  // namespace sonoxa
