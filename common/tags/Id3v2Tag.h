#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/tags/SongTags.h"

namespace tags {

// An ID3v2.3 tag holding the song's fields and cover, the form most players read: texts in
// Latin-1 when they fit it, else UTF-16. Empty when the song has nothing to say. `userTexts`
// (description, value) become TXXX frames after the song's, as ReplayGain's are read.
std::vector<std::uint8_t> Id3v2Tag(
    const SongTags& song, std::span<const std::pair<std::string, std::string>> userTexts = {});

}  // namespace tags
