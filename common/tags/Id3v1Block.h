#pragma once

#include <optional>

#include "common/tags/Id3v1Layout.h"
#include "common/tags/SongTags.h"

namespace tags {

// The 128 bytes of an ID3v1.1 tag for players that read nothing newer; none when the song has
// no text, or when a title, artist, album or comment would not fit it whole in Latin-1.
std::optional<id3v1::TagBytes> Id3v1Block(const SongTags& song);

}  // namespace tags
