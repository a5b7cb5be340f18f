#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tags {

struct CoverArt {
    std::string mimeType{};  // "image/jpeg", "image/png"
    std::vector<std::uint8_t> data;
    int width = 0;  // 0 where the source does not say
    int height = 0;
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
    std::string composer{};
    std::string isrc{};  // the recording's code, "USRC17607839"
    std::optional<CoverArt> cover{};

    bool hasText() const {
        return !(title.empty() && artist.empty() && album.empty() && albumArtist.empty() &&
                 track.empty() && disc.empty() && date.empty() && genre.empty() &&
                 comment.empty() && copyright.empty() && composer.empty() && isrc.empty());
    }
};

// The year of a date that starts with four digits; empty otherwise.
std::string yearOf(const std::string& date);

// One of a song's texts under the name a tag format gives it.
struct TextName {
    std::string_view name;
    std::string SongTags::*text;
};
// The song's texts that are not empty, each under its name, in the order of `names`.
std::vector<std::pair<std::string_view, std::string_view>> namedTexts(
    const SongTags& song, std::initializer_list<TextName> names);

}  // namespace tags
