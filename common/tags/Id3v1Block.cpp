/*
 * Fills a fixed 128-byte tag from a song's texts, track, year and genre. The array starts as
 * zeros, so whatever a text leaves over is already padded.
 */
#include "common/tags/Id3v1Block.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "common/tags/Id3v1Genres.h"
#include "common/tags/Utf8Text.h"

namespace tags {

namespace {

constexpr std::size_t kTextBytes = 30;
constexpr std::size_t kCommentWithTrack = 28;
constexpr int kNoGenre = 255;

// The track's number before any "/total", when ID3v1.1 can hold it.
std::optional<int> trackNumber(std::string_view track) {
    int number = 0;
    const auto [end, error] = std::from_chars(track.data(), track.data() + track.size(), number);
    // The end is tested before *end is read. "7/12" gives 7, while "12a", "0" and "300" give no
    // track.
    const bool whole = end == track.data() + track.size() || *end == '/';
    if (error != std::errc{} || !whole || number < 1 || number > 255) {
        return std::nullopt;
    }
    return number;
}

// Refuses text that is too long rather than cutting it. Text that fills the width has no
// terminating zero.
bool put(char* field, const std::string& utf8, std::size_t width) {
    const auto latin1 = toLatin1(utf8);
    if (!latin1 || latin1->size() > width) {
        return false;
    }
    std::memcpy(field, latin1->data(), latin1->size());
    return true;
}

}  // namespace

std::optional<std::array<char, 128>> Id3v1Block(const SongTags& song) {
    if (!song.hasText()) {
        return std::nullopt;
    }
    std::array<char, 128> tag{};
    std::memcpy(tag.data(), "TAG", 3);
    const auto track = trackNumber(song.track);
    if (!put(&tag[3], song.title, kTextBytes) || !put(&tag[33], song.artist, kTextBytes) ||
        !put(&tag[63], song.album, kTextBytes) ||
        !put(&tag[97], song.comment, track ? kCommentWithTrack : kTextBytes)) {
        return std::nullopt;
    }
    const std::string year = yearOf(song.date);
    std::memcpy(&tag[93], year.data(), year.size());
    if (track) {
        tag[126] = static_cast<char>(*track);
    }
    tag[127] = static_cast<char>(id3v1GenreNumber(song.genre).value_or(kNoGenre));
    return tag;
}

}  // namespace tags
