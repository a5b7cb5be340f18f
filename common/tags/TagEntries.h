#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/tags/SongTags.h"

namespace tags {

// A song's texts from a file's tag entries (name, value), by FFmpeg's common names first, then
// the spellings containers leave as they are, the names compared case-blind; the first entry
// of a field that is not empty wins, and a total kept apart joins its number ("3/12"). Encoder
// names are no song's and are left behind. No cover: entries carry none.
SongTags songTagsFromEntries(std::span<const std::pair<std::string, std::string>> entries);

// The first entry of one of these names, compared case-blind, that is not empty; "" for none.
std::string firstEntry(std::span<const std::pair<std::string, std::string>> entries,
                       std::initializer_list<std::string_view> names);

}  // namespace tags
