#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/tags/SongTags.h"

namespace cue {

// One of the sheet's files as decoded.
struct CueSource {
    std::int64_t samples = 0;
    int sampleRate = 0;
};

// Samples [start, end) of one file.
struct CueSpan {
    std::size_t file = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool operator==(const CueSpan&) const = default;
};

struct CueSpans {
    std::vector<CueSpan> spans{};  // one per track, or none with `error`
    std::string error{};
};

// Each track's samples, given `sources` in the order of the sheet's files. A track runs to the
// next track's INDEX 01, so a pregap ends the track before it, or to the end of its file when
// the next track starts in another; a track first in a later file starts at that file's start,
// since nothing before it there can join the previous track. Track 1 starts at its INDEX 01
// unless `keepHiddenPregap`.
CueSpans cueTrackSpans(const CueSheet& sheet, std::span<const CueSource> sources,
                       bool keepHiddenPregap);

struct CueTrackTags {
    tags::SongTags song{};
    std::string composer{};
    std::string isrc{};
    std::string catalog{};
};

// The tags of sheet.tracks[track]: its own texts over the disc's, the disc's title as the
// album and its performer as the album artist, "n/total" for the track.
CueTrackTags cueTrackTags(const CueSheet& sheet, std::size_t track);

}  // namespace cue
