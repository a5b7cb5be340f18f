/*
 * Reads and writes single fields of a tag held in memory, at the offsets the header lays down. The
 * comment has to be stored before the track, since putTrack looks at the bytes the comment left.
 */
#include "common/tags/Id3v1Layout.h"

#include <algorithm>
#include <iterator>

namespace tags::id3v1 {

namespace {

constexpr char kMarker[] = {'T', 'A', 'G'};

}  // namespace

TagBytes emptyTag() {
    TagBytes tag{};
    std::copy(std::begin(kMarker), std::end(kMarker), tag.begin());
    putGenre(tag, kNoGenre);
    return tag;
}

bool isTag(std::span<const char, kTagBytes> bytes) {
    return std::equal(std::begin(kMarker), std::end(kMarker), bytes.begin());
}

std::span<const char> fieldBytes(const TagBytes& tag, Field field) {
    return std::span<const char>(tag).subspan(field.offset, field.width);
}

void putField(TagBytes& tag, Field field, std::span<const char> bytes) {
    const auto start = tag.begin() + static_cast<std::ptrdiff_t>(field.offset);
    // Zeros go in first, so a shorter text leaves nothing of a longer one that stood here.
    std::fill_n(start, field.width, '\0');
    std::copy_n(bytes.begin(), std::min(bytes.size(), field.width), start);
}

std::optional<int> trackOf(const TagBytes& tag) {
    if (tag[kTrackMarker] != 0 || tag[kTrack] == 0) {
        return std::nullopt;
    }
    // Goes through unsigned char so that track 200 does not come back as -56 where char is signed.
    return static_cast<unsigned char>(tag[kTrack]);
}

void putTrack(TagBytes& tag, int track) {
    if (tag[kTrackMarker] == 0) {
        tag[kTrack] = static_cast<char>(std::clamp(track, 1, 255));
    }
}

int genreOf(const TagBytes& tag) {
    return static_cast<unsigned char>(tag[kGenre]);
}

void putGenre(TagBytes& tag, int genre) {
    tag[kGenre] = static_cast<char>(std::clamp(genre, 0, 255));
}

}  // namespace tags::id3v1
