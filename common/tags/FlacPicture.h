#pragma once

#include <string>

#include "common/tags/SongTags.h"

namespace tags {

// The Vorbis comment METADATA_BLOCK_PICTURE: the base64 of a FLAC PICTURE block holding the
// cover as the front cover. Ogg players read the cover from it; FFmpeg's Ogg writer has no
// other way. Depth and colours are 0 ("not known"), as are width and height where the source
// did not say them.
std::string metadataBlockPicture(const CoverArt& cover);

}  // namespace tags
