/*
 * Turns the entries read from the media into song texts, then adds the picture; without one the
 * cover stays as songTagsFromEntries left it.
 */
#include "components/engine/server/SourceTags.h"

#include "common/tags/TagEntries.h"

namespace xevo {

tags::SongTags songTagsFrom(const platform::media::MediaTags& media) {
    tags::SongTags song = tags::songTagsFromEntries(media.entries);
    if (media.picture) {
        song.cover = tags::CoverArt{media.picture->mimeType, media.picture->data,
                                    media.picture->width, media.picture->height};
    }
    return song;
}

}  // namespace xevo
