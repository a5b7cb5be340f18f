/*
 * Fills a SongTags from a flat list of names and values by asking firstEntry for each field with
 * its accepted spellings. Track and disc ask twice, for the number and the total, and withTotal
 * joins the answers.
 */
#include "common/tags/TagEntries.h"

#include <strings.h>

#include <initializer_list>
#include <string_view>

namespace tags {

namespace {

using Entries = std::span<const std::pair<std::string, std::string>>;

// "3" and a separate total of 12 make "3/12", as ID3 and ASF write it.
std::string withTotal(std::string number, const std::string& total) {
    // A number with a slash keeps the total it has, and a total without a number gives an empty
    // text.
    if (!number.empty() && !total.empty() && number.find('/') == std::string::npos) {
        number.append("/").append(total);
    }
    return number;
}

}  // namespace

std::string firstEntry(Entries entries, std::initializer_list<std::string_view> names) {
    // The names form the outer loop, so their order outranks that of the entries: a "date" entry
    // wins over a "year" entry that stands before it.
    for (const std::string_view key : names) {
        for (const auto& [name, value] : entries) {
            // Equal lengths are required first, since comparing key.size() characters alone would
            // take "tracktotal" for "track".
            if (name.size() == key.size() &&
                strncasecmp(name.c_str(), key.data(), key.size()) == 0 && !value.empty()) {
                return value;
            }
        }
    }
    return {};
}

SongTags songTagsFromEntries(Entries entries) {
    SongTags song;
    song.title = firstEntry(entries, {"title"});
    song.artist = firstEntry(entries, {"artist", "author"});
    song.album = firstEntry(entries, {"album"});
    song.albumArtist = firstEntry(entries, {"album_artist", "albumartist", "album artist"});
    song.track = withTotal(firstEntry(entries, {"track", "tracknumber"}),
                           firstEntry(entries, {"tracktotal", "totaltracks"}));
    song.disc = withTotal(firstEntry(entries, {"disc", "discnumber"}),
                          firstEntry(entries, {"disctotal", "totaldiscs"}));
    song.date = firstEntry(entries, {"date", "year", "WM/Year"});
    song.genre = firstEntry(entries, {"genre"});
    song.comment = firstEntry(entries, {"comment", "description"});
    song.copyright = firstEntry(entries, {"copyright"});
    song.composer = firstEntry(entries, {"composer", "WM/Composer"});
    song.isrc = firstEntry(entries, {"isrc", "TSRC", "WM/ISRC"});
    return song;
}

}  // namespace tags
