#pragma once

#include <cstdint>
#include <vector>

#include "common/tags/SongTags.h"

namespace tags {

// An ID3v2.3 tag holding the song's fields and cover, the form most players read: texts in
// Latin-1 when they fit it, else UTF-16. Empty when the song has nothing to say.
std::vector<std::uint8_t> Id3v2Tag(const SongTags& song);

}  // namespace tags
