/*
 * Splits a job's source path into the file to decode and, for a cue track, its span, then gathers
 * tags from both. songSourceOf has to run first, since sourceTagsOf reads the tags of `file` and
 * lays the sheet's texts from `track` over them. Neither keeps state between calls.
 */
#include "components/engine/server/SongSource.h"

#include "components/engine/server/SourceTags.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTags.h"

namespace xevo {

namespace {

// An empty text means the sheet says nothing here, so the file's own value stays.
void putOver(std::string& under, const std::string& over) {
    if (!over.empty()) {
        under = over;
    }
}

}  // namespace

SongSource songSourceOf(const std::string& sourcePath, bool chineseLocale) {
    if (!cue::cueTrackRef(sourcePath)) {
        return {.file = sourcePath};
    }
    cue::OpenedTrack opened = cue::openCueTrack(sourcePath, chineseLocale);
    if (!opened.track) {
        throw platform::media::MediaError(opened.error);
    }
    // Members are initialized in the order written, so the image path is read before the track is
    // moved from.
    return {.file = opened.track->image, .track = std::move(opened.track)};
}

tags::SongTags sourceTagsOf(const SongSource& source) {
    tags::SongTags song = songTagsFrom(platform::media::readMediaTags(source.file));
    if (source.track) {
        const tags::SongTags& own = source.track->tags.song;
        for (auto field : {&tags::SongTags::title, &tags::SongTags::artist, &tags::SongTags::album,
                           &tags::SongTags::albumArtist, &tags::SongTags::track,
                           &tags::SongTags::date, &tags::SongTags::genre}) {
            putOver(song.*field, own.*field);
        }
        putOver(song.composer, source.track->tags.composer);
        putOver(song.isrc, source.track->tags.isrc);
        // An image's own CUESHEET comment, its title and its track are the disc's, not the
        // track's.
        if (own.title.empty()) {
            song.title.clear();
        }
    }
    return song;
}

}  // namespace xevo
