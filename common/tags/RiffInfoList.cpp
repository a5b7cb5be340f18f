/*
 * Gathers the song's texts as items first and wraps them in the LIST header afterwards, because
 * the chunk's size stands before its content.
 */
#include "common/tags/RiffInfoList.h"

#include <string_view>

namespace tags {

namespace {

// RIFF sizes are little-endian: 300 goes out as 2C 01 00 00.
void putLe32(std::vector<std::uint8_t>& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

std::vector<std::uint8_t> RiffInfoList(const SongTags& song) {
    std::vector<std::uint8_t> items;
    for (const auto& [id, text] : namedTexts(song, {{"INAM", &SongTags::title},
                                                    {"IART", &SongTags::artist},
                                                    {"IPRD", &SongTags::album},
                                                    {"ICRD", &SongTags::date},
                                                    {"IGNR", &SongTags::genre},
                                                    {"ICMT", &SongTags::comment},
                                                    {"ITRK", &SongTags::track},
                                                    {"ICOP", &SongTags::copyright}})) {
        // Each text ends in a NUL, and each item is padded to an even size.
        items.insert(items.end(), id.begin(), id.end());
        // The size counts the NUL but not the padding: "abcd" is stored with size 5 and takes six
        // bytes, so the next item starts at an even place.
        putLe32(items, text.size() + 1);
        items.insert(items.end(), text.begin(), text.end());
        items.push_back(0);
        if ((text.size() + 1) % 2 != 0) {
            items.push_back(0);
        }
    }
    if (items.empty()) {
        return {};
    }
    std::vector<std::uint8_t> list{'L', 'I', 'S', 'T'};
    // The 4 is for "INFO", which belongs to the chunk's content; "LIST" and the size itself are
    // not counted.
    putLe32(list, items.size() + 4);
    list.insert(list.end(), {'I', 'N', 'F', 'O'});
    list.insert(list.end(), items.begin(), items.end());
    return list;
}

}  // namespace tags
