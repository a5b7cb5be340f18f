/*
 * Checks how a picture size and four margins become the player, crop and preview rectangles, and
 * what becomes of a margin the user types.
 */
#include <gtest/gtest.h>

#include "qajtools/core/CaptureGeometry.h"

namespace {

using qaj::CaptureGeometry;
using qaj::Rect;

TEST(CaptureGeometry, PlayerIsTheFramePlusMargins) {
    CaptureGeometry none{96, 64, {0, 0, 0, 0}};
    EXPECT_EQ(none.sourcePlayer(), (Rect{30, 30, 96, 64}));
    // Empty braces give the default margins of 15: 96 + 15 + 15 = 126 wide and 64 + 15 + 15 = 94
    // high.
    CaptureGeometry standard{96, 64, {}};
    EXPECT_EQ(standard.sourcePlayer(), (Rect{30, 30, 126, 94}));

    // The order is left, top, right, bottom: 96 + 5 + 20 = 121, 64 + 10 + 40 = 114, and the crop
    // starts at 30 + 5, 30 + 10.
    CaptureGeometry uneven{96, 64, {5, 10, 20, 40}};
    EXPECT_EQ(uneven.sourcePlayer(), (Rect{30, 30, 121, 114}));
    EXPECT_EQ(uneven.cropRect(), (Rect{35, 40, 96, 64}));
    EXPECT_EQ(uneven.previewCopy(), (Rect{35, 270, 96, 64}));
}

TEST(CaptureGeometry, MarginEditRules) {
    struct Case {
        int typed;
        bool inRange;
        int kept;
    };
    // Being out of range and being replaced are separate: 51 to 80 are out of range yet kept, 81
    // and 99 become 50, and -1 is kept as typed.
    const Case cases[] = {{0, true, 0},    {50, true, 50},  {51, false, 51}, {60, false, 60},
                          {80, false, 80}, {81, false, 50}, {99, false, 50}, {-1, false, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(qaj::marginInRange(c.typed), c.inRange) << c.typed;
        EXPECT_EQ(qaj::marginAfterEdit(c.typed), c.kept) << c.typed;
    }
}

}  // namespace
