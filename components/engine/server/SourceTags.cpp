/*
 * Builds the song's tags from the name and value pairs read from the source. songTagsFrom asks
 * firstOf for each text field with its accepted names in order of preference, and joins track and
 * disc numbers with their totals through withTotal. A field with no match stays empty.
 */
#include "components/engine/server/SourceTags.h"

#include <strings.h>

#include <initializer_list>
#include <string_view>

namespace xevo {

namespace {

// FFmpeg's common names first, then the spellings containers leave as they are.
std::string firstOf(const platform::media::MediaTags& media,
                    std::initializer_list<std::string_view> keys) {
    // Names are the outer loop, so their order beats the entries' order: with "date" before
    // "year", a date wins even where the year is listed first.
    for (const std::string_view key : keys) {
        for (const auto& [name, value] : media.entries) {
            // Sizes are compared first because strncasecmp alone would let "track" match
            // "tracktotal".
            if (name.size() == key.size() &&
                strncasecmp(name.c_str(), key.data(), key.size()) == 0 && !value.empty()) {
                return value;
            }
        }
    }
    return {};
}

// "3" and a separate total of 12 make "3/12", as ID3 and ASF write it.
std::string withTotal(std::string number, const std::string& total) {
    // A number that already has its total, such as "3/12", is kept; a total without a number is
    // dropped.
    if (!number.empty() && !total.empty() && number.find('/') == std::string::npos) {
        number.append("/").append(total);
    }
    return number;
}

}  // namespace

tags::SongTags songTagsFrom(const platform::media::MediaTags& media) {
    tags::SongTags song;
    song.title = firstOf(media, {"title"});
    song.artist = firstOf(media, {"artist", "author"});
    song.album = firstOf(media, {"album"});
    song.albumArtist = firstOf(media, {"album_artist", "albumartist", "album artist"});
    song.track = withTotal(firstOf(media, {"track", "tracknumber"}),
                           firstOf(media, {"tracktotal", "totaltracks"}));
    song.disc = withTotal(firstOf(media, {"disc", "discnumber"}),
                          firstOf(media, {"disctotal", "totaldiscs"}));
    song.date = firstOf(media, {"date", "year", "WM/Year"});
    song.genre = firstOf(media, {"genre"});
    song.comment = firstOf(media, {"comment", "description"});
    song.copyright = firstOf(media, {"copyright"});
    if (media.picture) {
        song.cover = tags::CoverArt{media.picture->mimeType, media.picture->data};
    }
    return song;
}

}  // namespace xevo
