#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace melbrix {

// What an album's description says: its songs' type and their files, in list order.
struct AlbumSongs {
    std::string type;
    std::vector<std::string> files;
};

// Reads "_Melbrix_.ma": the marker line, [Info] Type and Count, then [Song<i>] Name for the
// rows that were packed. Names no record may carry (the stub's rule) are passed over. Nothing
// without the marker line or a type.
std::optional<AlbumSongs> readAlbumDescription(std::string_view text);

}  // namespace melbrix
