#pragma once

#include <span>

namespace sonoxa {

// Columns of the song list (files on disk).
namespace songcol {
inline constexpr int kId = 0, kName = 1, kPath = 2, kSize = 3, kType = 4, kLength = 5, kStatus = 6,
                     kBitrate = 7, kTitle = 8, kArtist = 9, kAlbum = 10, kGenre = 11,
                     kAcquisitionTime = 12, kCopyright = 13, kComment = 14;
inline constexpr int kCount = 15;
}  // namespace songcol

// Columns of the URL list (internet streams).
namespace urlcol {
inline constexpr int kId = 0, kUrl = 1, kWebsite = 2, kTitle = 3, kArtist = 4, kAlbum = 5,
                     kGenre = 6, kCopyright = 7, kComment = 8;
inline constexpr int kCount = 9;
}  // namespace urlcol

enum class ListKind { Song, Url };

// A column's English heading, which the catalogue translates, and its width.
struct ListColumn {
    const char* heading;
    int width;
};

// Headings and widths in column order.
std::span<const ListColumn> listColumns(ListKind kind);

}  // namespace sonoxa
