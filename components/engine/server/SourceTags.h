#pragma once

#include "common/tags/SongTags.h"
#include "platform/media/MediaTags.h"

namespace xevo {

// The fields a target carries, from what FFmpeg read of the source: its texts as
// tags::songTagsFromEntries reads them, and its cover.
tags::SongTags songTagsFrom(const platform::media::MediaTags& media);

}  // namespace xevo
