#include "components/engine/server/SongSource.h"

#include <algorithm>

#include "components/engine/server/SourceTags.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTags.h"

namespace xevo {

namespace {

void putOver(std::string& under, const std::string& over) {
    if (!over.empty()) {
        under = over;
    }
}

}  // namespace

SongSource songSourceOf(const std::string& sourcePath, bool chineseLocale) {
    const auto ref = cue::cueTrackRef(sourcePath);
    if (!ref) {
        return {.file = sourcePath};
    }
    cue::CueDisc disc = cue::openCueDisc(ref->disc, chineseLocale);
    if (!disc.error.empty()) {
        throw platform::media::MediaError(disc.error);
    }
    const auto track = std::find_if(disc.tracks.begin(), disc.tracks.end(),
                                    [&](const auto& each) { return each.number == ref->number; });
    if (track == disc.tracks.end()) {
        throw platform::media::MediaError("the cue sheet '" + ref->disc.string() +
                                          "' has no track " + std::to_string(ref->number));
    }
    return {.file = track->image, .track = std::move(*track)};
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
        // An image's own CUESHEET comment, its title and its track are the disc's, not the
        // track's.
        if (own.title.empty()) {
            song.title.clear();
        }
    }
    return song;
}

}  // namespace xevo
