#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sonoxa {

// A skin cursor: its picture and the hotspot its file names. The window makes the QCursor.
struct SkinCursor {
    QImage image;
    QPoint hotspot;

    bool isNull() const { return image.isNull(); }
};

// One picture of a .cur file as its directory describes it.
struct CursorDirectoryEntry {
    int width = 0;  // 0 in the file stands for 256
    int height = 0;
    int hotspotX = 0;
    int hotspotY = 0;
};

// The directory at the start of a .cur file; empty when the bytes are not a cursor file or
// the directory runs past them.
std::vector<CursorDirectoryEntry> readCursorDirectory(std::span<const std::uint8_t> bytes);

// The picture of a .cur file that suits the default cursor size (32 x 32), with its hotspot;
// a null cursor when the bytes are no cursor or the file cannot be read.
SkinCursor decodeCursor(const QByteArray& bytes);
SkinCursor loadCursorFile(const std::filesystem::path& file);

// Bytes of a one-picture .cur file: 32-bit colour with its alpha, the AND mask from the alpha.
std::vector<std::uint8_t> cursorFileBytes(const QImage& picture, QPoint hotspot);

}  // namespace sonoxa
