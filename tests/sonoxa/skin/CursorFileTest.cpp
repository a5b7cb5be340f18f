/*
 * Checks how cursor files are read, refused and written. twoSizeCursor lays out a file byte by
 * byte with put16 and put32, so the reader is tested against the format itself and not against the
 * project's own writer. The refusal test damages copies of those bytes, and the last test sends a
 * picture through cursorFileBytes and back through loadCursorFile.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sonoxa/skin/CursorFile.h"
#include "tests/sonoxa/skin/SkinTestKit.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Cursor files are little-endian, so the low byte goes first: 0x0102 is stored as 02 01.
void put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, which keeps the whole number little-endian: 0x12345678 is stored as 78
// 56 34 12.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, static_cast<int>(v & 0xFFFF));
    put16(b, static_cast<int>(v >> 16));
}

// A cursor file laid out by hand: a 16 x 16 picture, all red, hotspot (3, 4), and a 32 x 32
// one, all blue, hotspot (7, 9), each a 32-bit picture with its AND mask.
std::vector<std::uint8_t> twoSizeCursor() {
    const int sizes[] = {16, 32};
    const QRgb colours[] = {0xFFFF0000u, 0xFF0000FFu};
    const int hot[][2] = {{3, 4}, {7, 9}};
    std::vector<std::uint8_t> b;
    // The file header: a zero word, type 2 for a cursor, and the number of pictures.
    put16(b, 0);
    put16(b, 2);
    put16(b, 2);
    // Picture data starts after the 6-byte header and two directory entries of 16 bytes, at 38.
    std::uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        const auto s = static_cast<std::uint32_t>(sizes[i]);
        // A 40-byte header, four bytes a pixel, and a mask of one bit a pixel whose rows are
        // padded to four bytes. For 16 x 16 that is 40 + 1024 + 64 = 1128, so the second picture
        // starts at 38 + 1128 = 1166.
        const std::uint32_t bytes = 40 + s * s * 4 + 4 * s;
        b.push_back(static_cast<std::uint8_t>(s));
        b.push_back(static_cast<std::uint8_t>(s));
        b.push_back(0);
        b.push_back(0);
        // In a cursor's directory entry these two words hold the hotspot; an icon uses them for
        // planes and bit depth.
        put16(b, hot[i][0]);
        put16(b, hot[i][1]);
        put32(b, bytes);
        put32(b, offset);
        offset += bytes;
    }
    // The pictures must follow in directory order and with exactly the sizes announced there, or
    // the offsets would point at the wrong bytes.
    for (int i = 0; i < 2; ++i) {
        const auto s = static_cast<std::uint32_t>(sizes[i]);
        put32(b, 40);
        put32(b, s);
        // The height is doubled because it counts the rows of the picture and of the mask
        // together.
        put32(b, 2 * s);
        put16(b, 1);
        put16(b, 32);
        // The fields so far take 16 bytes; six zero words fill the header up to 40.
        for (int k = 0; k < 6; ++k) {
            put32(b, 0);
        }
        for (std::uint32_t p = 0; p < s * s; ++p) {
            put32(b, colours[i]);
        }
        b.insert(b.end(), 4 * s, 0);  // AND mask: every pixel shows
    }
    return b;
}

TEST(CursorFile, TakesThePictureOfTheDefaultSizeWithItsHotspot) {
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir / "two.cur", twoSizeCursor());
    const auto cursor = sonoxa::loadCursorFile(dir / "two.cur");
    ASSERT_FALSE(cursor.isNull());
    // The two pictures differ in size, hotspot and colour, so these checks together show that the
    // parts come from the same picture.
    EXPECT_EQ(cursor.image.size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotspot, QPoint(7, 9));
    EXPECT_EQ(skintest::pixelAt(cursor.image, 5, 5), 0x0000FFu);
}

TEST(CursorFile, ReadsTheDirectory) {
    const auto entries = sonoxa::readCursorDirectory(twoSizeCursor());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].width, 16);
    EXPECT_EQ(entries[0].hotspotX, 3);
    EXPECT_EQ(entries[0].hotspotY, 4);
}

TEST(CursorFile, RefusesWhatIsNoCursor) {
    auto icon = twoSizeCursor();
    // Byte 2 is the low byte of the type word.
    icon[2] = 1;  // an icon file
    EXPECT_TRUE(sonoxa::readCursorDirectory(icon).empty());
    auto cut = twoSizeCursor();
    // 20 bytes hold the header and 14 of the 32 directory bytes, so not even the first entry is
    // complete.
    cut.resize(20);  // the directory runs past the end
    EXPECT_TRUE(sonoxa::readCursorDirectory(cut).empty());
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir / "cut.cur", cut);
    EXPECT_TRUE(sonoxa::loadCursorFile(dir / "cut.cur").isNull());
    EXPECT_TRUE(sonoxa::loadCursorFile(dir / "missing.cur").isNull());
}

TEST(CursorFile, WrittenCursorsReadBackWithTheirTransparency) {
    QImage arrow(32, 32, QImage::Format_ARGB32);
    arrow.fill(Qt::transparent);
    // Draws a triangle with its tip at (2, 1), the hotspot. Its last row, y = 19, reaches x = 9 +
    // 2 = 11, so (30, 2), tested below, lies well outside and must come back transparent.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x <= y / 2; ++x) {
            arrow.setPixel(x + 2, y + 1, 0xFF102030u);
        }
    }
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir / "arrow.cur", sonoxa::cursorFileBytes(arrow, QPoint(2, 1)));
    const auto cursor = sonoxa::loadCursorFile(dir / "arrow.cur");
    ASSERT_FALSE(cursor.isNull());
    EXPECT_EQ(cursor.hotspot, QPoint(2, 1));
    EXPECT_EQ(cursor.image.pixel(2, 1), 0xFF102030u);
    EXPECT_EQ(qAlpha(cursor.image.pixel(30, 2)), 0);
}

}  // namespace
