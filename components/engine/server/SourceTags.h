#pragma once

#include "common/tags/SongTags.h"
#include "platform/media/MediaTags.h"

namespace xevo {

// The fields a target carries, from what FFmpeg read of the source. Encoder names are no
// song's and are left behind; the first non-empty entry of a field wins.
tags::SongTags songTagsFrom(const platform::media::MediaTags& media);

}  // namespace xevo
