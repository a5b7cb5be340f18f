#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace tags::id3v1 {

// The 128 bytes of an ID3v1 tag at a song's end: "TAG", the texts at fixed places padded with
// zeros, and the genre's number last. ID3v1.1 keeps a track number in the comment's last two
// bytes, a zero and the number, while the comment leaves them free.
inline constexpr std::size_t kTagBytes = 128;
using TagBytes = std::array<char, kTagBytes>;

struct Field {
    std::size_t offset;
    std::size_t width;
};
inline constexpr Field kTitle{3, 30};
inline constexpr Field kArtist{33, 30};
inline constexpr Field kAlbum{63, 30};
inline constexpr Field kYear{93, 4};
inline constexpr Field kComment{97, 30};
inline constexpr Field kCommentBesideTrack{97, 28};
inline constexpr std::size_t kTrackMarker = 125;
inline constexpr std::size_t kTrack = 126;
inline constexpr std::size_t kGenre = 127;
// The genre byte of a tag that names none.
inline constexpr int kNoGenre = 255;

// A tag with no text, no track and no genre.
TagBytes emptyTag();
bool isTag(std::span<const char, kTagBytes> bytes);

std::span<const char> fieldBytes(const TagBytes& tag, Field field);
// The field holds `bytes` and zeros after them; what passes its width is left out.
void putField(TagBytes& tag, Field field, std::span<const char> bytes);

// None when the comment runs into the track's bytes or the number is 0.
std::optional<int> trackOf(const TagBytes& tag);
// Where the comment leaves the track's bytes free: the number, clamped to 1 ... 255.
void putTrack(TagBytes& tag, int track);

int genreOf(const TagBytes& tag);
// Clamped to 0 ... 255.
void putGenre(TagBytes& tag, int genre);

}  // namespace tags::id3v1
