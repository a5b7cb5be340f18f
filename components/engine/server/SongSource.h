#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/cue/CueDisc.h"
#include "common/tags/SongTags.h"

namespace xevo {

// What a job's source path names: a file, or a track of a cue sheet (cue::cueTrackRef), which
// is a span of its image.
struct SongSource {
    std::filesystem::path file{};           // what is decoded
    std::optional<cue::DiscTrack> track{};  // the song's span of `file`, for a track
};

// Throws platform::media::MediaError with the disc's reason when a track's sheet cannot be cut.
SongSource songSourceOf(const std::string& sourcePath, bool chineseLocale);

// The file's tags, with a track's texts from its sheet over them.
tags::SongTags sourceTagsOf(const SongSource& source);

}  // namespace xevo
