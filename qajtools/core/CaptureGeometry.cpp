/*
 * Derives the player, crop and preview rectangles from one set of margins, so the captured area
 * stays inside the player.
 */
#include "qajtools/core/CaptureGeometry.h"

namespace qaj {

namespace {
constexpr int kPlayerOrigin = 30;
constexpr int kPreviewTop = 260;
constexpr int kFarOutOfRange = 80;
}  // namespace

bool marginInRange(int value) {
    return value >= kMarginMin && value <= kMarginMax;
}

int marginAfterEdit(int value) {
    return value > kFarOutOfRange ? kMarginMax : value;
}

Rect CaptureGeometry::sourcePlayer() const {
    return {kPlayerOrigin, kPlayerOrigin, margins.left + frameWidth + margins.right,
            margins.top + frameHeight + margins.bottom};
}

Rect CaptureGeometry::cropRect() const {
    // The default margins of 15 put the crop at (45, 45), within a player 126 wide and 94 high.
    return {margins.left + kPlayerOrigin, margins.top + kPlayerOrigin, frameWidth, frameHeight};
}

Rect CaptureGeometry::previewCopy() const {
    return {margins.left + kPlayerOrigin, margins.top + kPreviewTop, frameWidth, frameHeight};
}

}  // namespace qaj
