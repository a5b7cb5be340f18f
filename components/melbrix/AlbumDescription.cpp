/*
 * Checks the marker line, reads [Info], then walks the numbered song sections and collects the
 * names that may be used. A missing marker, section or type gives no result at all, while an
 * unreadable count gives a type with no files.
 */
#include "components/melbrix/AlbumDescription.h"

#include <algorithm>
#include <charconv>

#include "common/abi/AlbumFormat.h"
#include "platform/ini/ProfileText.h"

namespace melbrix {

namespace {

// No list holds more rows.
constexpr int kMaxRows = 10001;

}  // namespace

std::optional<AlbumSongs> readAlbumDescription(std::string_view text) {
    if (!text.starts_with("!QB\r\n") && !text.starts_with("!QB\n")) {
        return std::nullopt;
    }
    const platform::ProfileText profile{std::string(text)};
    const auto info = profile.findSection("Info");
    if (!info) {
        return std::nullopt;
    }
    const auto* type = profile.findEntry(*info, "Type");
    const auto* count = profile.findEntry(*info, "Count");
    if (type == nullptr || profile.value(*type).empty()) {
        return std::nullopt;
    }
    AlbumSongs songs;
    songs.type = std::string(profile.value(*type));
    int rows = 0;
    if (count != nullptr) {
        const std::string_view value = profile.value(*count);
        // A failed parse leaves rows at 0; text after the digits is ignored, so "12x" counts as
        // 12.
        std::from_chars(value.data(), value.data() + value.size(), rows);
    }
    // Bounds the loop whatever the text says: -5 becomes 0, 20000 becomes 10001.
    rows = std::clamp(rows, 0, kMaxRows);
    for (int row = 0; row < rows; ++row) {
        std::string section = "Song";
        section.append(std::to_string(row));
        const auto song = profile.findSection(section);
        const auto* name = song ? profile.findEntry(*song, "Name") : nullptr;
        // A row passed over leaves no gap: with Song1 absent, files[1] holds Song2's name.
        if (name != nullptr && sonoxa::album::isRecordName(profile.value(*name))) {
            songs.files.emplace_back(profile.value(*name));
        }
    }
    return songs;
}

}  // namespace melbrix
