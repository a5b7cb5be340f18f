/*
 * Reads and writes cursor files in the Windows CUR format. Loading passes the file's bytes to
 * decodeCursor, which uses readCursorDirectory to choose an image and Qt's reader to decode it; a
 * failure at any of these steps gives an empty SkinCursor. cursorFileBytes goes the other way and
 * writes a single 32-bit image with its transparency mask.
 */
#include "sonoxa/skin/CursorFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <cstdlib>

namespace sonoxa {

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr int kDefaultCursorSize = 32;

// Little-endian, low byte first. The caller must have checked that at + 1 lies inside the span.
int word(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void putDword(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

}  // namespace

std::vector<CursorDirectoryEntry> readCursorDirectory(std::span<const std::uint8_t> bytes) {
    // The size is tested first because word() reads unchecked. The first word is reserved as 0,
    // and type 2 marks a cursor, where 1 would be an icon.
    if (bytes.size() < kDirectoryBytes || word(bytes, 0) != 0 || word(bytes, 2) != 2) {
        return {};
    }
    const auto count = static_cast<std::size_t>(word(bytes, 4));
    // Two entries need 6 + 2 * 16 = 38 bytes; a shorter file yields no entries at all.
    if (count == 0 || bytes.size() < kDirectoryBytes + count * kEntryBytes) {
        return {};
    }
    std::vector<CursorDirectoryEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto e = bytes.subspan(kDirectoryBytes + i * kEntryBytes, kEntryBytes);
        // A size byte cannot hold 256, so the format stores it as 0. In a cursor the words at 4
        // and 6 are the hotspot.
        entries[i] = {e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], word(e, 4), word(e, 6)};
    }
    return entries;
}

SkinCursor decodeCursor(const QByteArray& bytes) {
    const auto entries =
        readCursorDirectory({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())});
    if (entries.empty()) {
        return {};
    }
    // The sum of both sides' differences from 32: 16x16 and 48x48 both score 32, and 32x32 scores
    // 0. On a tie the earlier entry wins, as the comparison below is strict.
    const auto distance = [&](std::size_t k) {
        return std::abs(entries[k].width - kDefaultCursorSize) +
               std::abs(entries[k].height - kDefaultCursorSize);
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (distance(i) < distance(best)) {
            best = i;
        }
    }
    // QBuffer takes a non-const array, and both must outlive the reader.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    if (!reader.jumpToImage(static_cast<int>(best))) {
        return {};
    }
    SkinCursor cursor;
    cursor.image = reader.read();
    if (cursor.image.isNull()) {
        return {};
    }
    // The hotspot comes from the directory entry because the decoded image does not carry it.
    cursor.hotspot = QPoint(entries[best].hotspotX, entries[best].hotspotY);
    return cursor;
}

SkinCursor loadCursorFile(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    return decodeCursor(in.readAll());
}

// Expects sides of 1 to 256 pixels, as the directory keeps each in one byte.
std::vector<std::uint8_t> cursorFileBytes(const QImage& picture, QPoint hotspot) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const auto w = static_cast<std::uint32_t>(image.width());
    const auto h = static_cast<std::uint32_t>(image.height());
    // One bit per pixel, with rows padded to 4 bytes: a width of 32 gives 4 bytes, 33 gives 8. A
    // 32x32 picture then takes 40 + 4096 + 128 = 4264 bytes.
    const std::uint32_t maskStride = ((w + 31) / 32) * 4;
    const std::uint32_t imageBytes = 40 + w * h * 4 + maskStride * h;
    std::vector<std::uint8_t> out;
    putWord(out, 0);
    putWord(out, 2);  // a cursor
    putWord(out, 1);
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(h & 0xFF));
    out.push_back(0);
    out.push_back(0);
    putWord(out, static_cast<std::uint32_t>(hotspot.x()));
    putWord(out, static_cast<std::uint32_t>(hotspot.y()));
    putDword(out, imageBytes);
    // The image starts right after the directory and its one entry, at byte 22.
    putDword(out, static_cast<std::uint32_t>(kDirectoryBytes + kEntryBytes));
    // The picture's header counts the AND mask in its height.
    putDword(out, 40);
    putDword(out, w);
    putDword(out, 2 * h);
    putWord(out, 1);
    putWord(out, 32);
    // Six zero fields fill the header up to its 40 bytes; the first of them, compression, means
    // uncompressed at 0.
    for (int i = 0; i < 6; ++i) {
        putDword(out, 0);
    }
    // Rows are stored bottom-up. An ARGB32 value written low byte first comes out as blue, green,
    // red, alpha, and 4-byte pixels need no row padding.
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            putDword(out, row[x]);
        }
    }
    for (int y = image.height() - 1; y >= 0; --y) {
        std::vector<std::uint8_t> bits(maskStride, 0);
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A set bit marks a transparent pixel, here only one with alpha 0. The leftmost pixel
            // is the highest bit: x = 10 sets 0x20 in byte 1.
            if (qAlpha(row[x]) == 0) {
                bits[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace sonoxa
