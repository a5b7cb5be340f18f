#pragma once

#include <cstdint>
#include <vector>

#include "common/tags/SongTags.h"

namespace tags {

// A RIFF "LIST" chunk of type "INFO" with the fields WAV readers know (title, artist, album,
// date, genre, comment, track, copyright), texts in UTF-8; empty when there are none.
std::vector<std::uint8_t> RiffInfoList(const SongTags& song);

}  // namespace tags
