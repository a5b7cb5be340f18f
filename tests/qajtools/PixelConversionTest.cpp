/*
 * Tests the conversion of 32-bit colour pixels to two-byte 5-6-5 values. One test sends single
 * pixels through both colour orders. The other takes blocks out of a small picture to fix the
 * reading order and what happens past its edges.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "qajtools/core/PixelConversion.h"

namespace {

// The expected bytes for one colour, high byte first. With off, blue takes the top five bits and
// red the low five; with on, the two change places. Green keeps the middle six bits, so its bytes
// are the same in both.
struct ColourCase {
    const char* name;
    std::uint32_t rgb;
    std::array<std::uint8_t, 2> off;
    std::array<std::uint8_t, 2> on;
};

TEST(PixelConversion, StoresFiveSixFiveHighByteFirstInBothOrders) {
    const ColourCase cases[] = {
        {"red", 0xffff0000u, {0x00, 0x1F}, {0xF8, 0x00}},
        {"blue", 0xff0000ffu, {0xF8, 0x00}, {0x00, 0x1F}},
        {"green", 0xff00ff00u, {0x07, 0xE0}, {0x07, 0xE0}},
        {"white", 0xffffffffu, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {"black", 0xff000000u, {0x00, 0x00}, {0x00, 0x00}},
        // Low bits are dropped, not rounded: 0x0F red and 0x03 green vanish.
        {"dim", 0xff0f0307u, {0x00, 0x01}, {0x08, 0x00}},
    };
    // For the dim row, red 0x0F >> 3 = 1, while green 0x03 >> 2 and blue 0x07 >> 3 are both 0. The
    // single red bit gives 0x0001 with the change off and 0x0800 with it on.
    for (const auto& c : cases) {
        const std::uint32_t pixel[1] = {c.rgb};
        for (bool colourChange : {false, true}) {
            std::array<std::uint8_t, 2> out{};
            qaj::convertBlock({pixel, 1, 1, 1}, 0, 0, 1, 1, colourChange, out);
            EXPECT_EQ(out, colourChange ? c.on : c.off)
                << c.name << " colourChange=" << colourChange;
        }
    }
}

TEST(PixelConversion, BlockIsReadRowByRowAndOutsideCountsAsWhite) {
    // 3 x 2 source; a 2 x 2 block at (2, 1) reaches one column and one row past it.
    const std::vector<std::uint32_t> source = {0xff000000u, 0xff000000u, 0xffff0000u,  // row 0
                                               0xff000000u, 0xff000000u, 0xff0000ffu,  // row 1
                                               0xdeadbeefu};                           // stride pad
    // Four pixels at two bytes each. The pad value sits at index 6, which is where (3, 1) would
    // land without a bounds check: 1 x 3 + 3 = 6. Its colour is not white, so such a read would
    // show.
    std::array<std::uint8_t, 8> out{};
    qaj::convertBlock({source.data(), 3, 2, 3}, 2, 1, 2, 2, false, out);
    const std::array<std::uint8_t, 8> expected = {0xF8, 0x00,   // blue at (2, 1)
                                                  0xFF, 0xFF,   // (3, 1) outside
                                                  0xFF, 0xFF,   // (2, 2) outside
                                                  0xFF, 0xFF};  // (3, 2) outside
    EXPECT_EQ(out, expected);

    // A block wholly inside the picture: (1, 0) is black and (2, 0) is red, which proves that x
    // advances before y.
    std::array<std::uint8_t, 4> topRow{};
    qaj::convertBlock({source.data(), 3, 2, 3}, 1, 0, 2, 1, false, topRow);
    EXPECT_EQ(topRow, (std::array<std::uint8_t, 4>{0x00, 0x00, 0x00, 0x1F}));
}

}  // namespace
