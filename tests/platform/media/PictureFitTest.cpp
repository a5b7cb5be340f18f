#include <gtest/gtest.h>

#include "platform/media/PictureFit.h"

namespace {

using platform::media::PixelRect;

TEST(PictureFit, PictureFitsKeepingItsAspect) {
    struct Case {
        int w, h;
        double aspect;
        PixelRect expected;
    };
    const Case cases[] = {
        {126, 94, 4.0 / 3.0, {0, 0, 125, 94}},    // 4:3 in a nearly 4:3 window
        {126, 94, 16.0 / 9.0, {0, 11, 126, 71}},  // wide: bars above and below
        {126, 94, 1.0, {16, 0, 94, 94}},          // square: bars left and right
        {96, 64, 1.5, {0, 0, 96, 64}},            // exact
        {100, 50, 0.0, {0, 0, 100, 50}},          // unknown aspect fills the window
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::media::fitKeepingAspect(c.w, c.h, c.aspect), c.expected) << c.aspect;
    }
}

}  // namespace
