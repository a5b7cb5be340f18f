#include "common/tags/TagEntries.h"

#include <strings.h>

#include <initializer_list>
#include <string_view>

namespace tags {

namespace {

using Entries = std::span<const std::pair<std::string, std::string>>;

std::string firstOf(Entries entries, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        for (const auto& [name, value] : entries) {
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
    if (!number.empty() && !total.empty() && number.find('/') == std::string::npos) {
        number.append("/").append(total);
    }
    return number;
}

}  // namespace

SongTags songTagsFromEntries(Entries entries) {
    SongTags song;
    song.title = firstOf(entries, {"title"});
    song.artist = firstOf(entries, {"artist", "author"});
    song.album = firstOf(entries, {"album"});
    song.albumArtist = firstOf(entries, {"album_artist", "albumartist", "album artist"});
    song.track = withTotal(firstOf(entries, {"track", "tracknumber"}),
                           firstOf(entries, {"tracktotal", "totaltracks"}));
    song.disc = withTotal(firstOf(entries, {"disc", "discnumber"}),
                          firstOf(entries, {"disctotal", "totaldiscs"}));
    song.date = firstOf(entries, {"date", "year", "WM/Year"});
    song.genre = firstOf(entries, {"genre"});
    song.comment = firstOf(entries, {"comment", "description"});
    song.copyright = firstOf(entries, {"copyright"});
    song.composer = firstOf(entries, {"composer", "WM/Composer"});
    song.isrc = firstOf(entries, {"isrc", "TSRC", "WM/ISRC"});
    return song;
}

}  // namespace tags
