#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tags {

struct CoverArt {
    std::string mimeType{};  // "image/jpeg", "image/png"
    std::vector<std::uint8_t> data;
};

// What a song says about itself, in UTF-8; an empty text is a field the song does not have.
struct SongTags {
    std::string title{};
    std::string artist{};
    std::string album{};
    std::string albumArtist{};
    std::string track{};  // "3" or "3/12"
    std::string disc{};   // "1" or "1/2"
    std::string date{};   // "1999" or "1999-05-21"
    std::string genre{};
    std::string comment{};
    std::string copyright{};
    std::optional<CoverArt> cover{};

    bool hasText() const {
        return !(title.empty() && artist.empty() && album.empty() && albumArtist.empty() &&
                 track.empty() && disc.empty() && date.empty() && genre.empty() &&
                 comment.empty() && copyright.empty());
    }
};

// The year of a date that starts with four digits; empty otherwise.
std::string yearOf(const std::string& date);

}  // namespace tags
