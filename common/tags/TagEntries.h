#pragma once

#include <span>
#include <string>
#include <utility>

#include "common/tags/SongTags.h"

namespace tags {

// A song's texts from a file's tag entries (name, value), by FFmpeg's common names first, then
// the spellings containers leave as they are, the names compared case-blind; the first entry
// of a field that is not empty wins, and a total kept apart joins its number ("3/12"). Encoder
// names are no song's and are left behind. No cover: entries carry none.
SongTags songTagsFromEntries(std::span<const std::pair<std::string, std::string>> entries);

}  // namespace tags
