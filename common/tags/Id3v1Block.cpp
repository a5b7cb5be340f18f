#include "common/tags/Id3v1Block.h"

#include <charconv>
#include <string_view>

#include "common/tags/Id3v1Genres.h"
#include "common/tags/Utf8Text.h"

namespace tags {

namespace {

// The track's number before any "/total", when ID3v1.1 can hold it.
std::optional<int> trackNumber(std::string_view track) {
    int number = 0;
    const auto [end, error] = std::from_chars(track.data(), track.data() + track.size(), number);
    const bool whole = end == track.data() + track.size() || *end == '/';
    if (error != std::errc{} || !whole || number < 1 || number > 255) {
        return std::nullopt;
    }
    return number;
}

bool put(id3v1::TagBytes& tag, id3v1::Field field, const std::string& utf8) {
    const auto latin1 = toLatin1(utf8);
    if (!latin1 || latin1->size() > field.width) {
        return false;
    }
    id3v1::putField(tag, field, *latin1);
    return true;
}

}  // namespace

std::optional<id3v1::TagBytes> Id3v1Block(const SongTags& song) {
    if (!song.hasText()) {
        return std::nullopt;
    }
    id3v1::TagBytes tag = id3v1::emptyTag();
    const auto track = trackNumber(song.track);
    if (!put(tag, id3v1::kTitle, song.title) || !put(tag, id3v1::kArtist, song.artist) ||
        !put(tag, id3v1::kAlbum, song.album) ||
        !put(tag, track ? id3v1::kCommentBesideTrack : id3v1::kComment, song.comment)) {
        return std::nullopt;
    }
    id3v1::putField(tag, id3v1::kYear, yearOf(song.date));
    if (track) {
        id3v1::putTrack(tag, *track);
    }
    id3v1::putGenre(tag, id3v1GenreNumber(song.genre).value_or(id3v1::kNoGenre));
    return tag;
}

}  // namespace tags
