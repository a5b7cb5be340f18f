#pragma once

#include <array>
#include <optional>

#include "common/tags/SongTags.h"

namespace tags {

// The 128 bytes of an ID3v1.1 tag for players that read nothing newer; none when the song has
// no text, or when a title, artist, album or comment would not fit it whole in Latin-1.
std::optional<std::array<char, 128>> Id3v1Block(const SongTags& song);

}  // namespace tags
