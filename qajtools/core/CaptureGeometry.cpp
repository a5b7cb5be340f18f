#include "qajtools/core/CaptureGeometry.h"

#include <algorithm>
#include <cmath>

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
    return {margins.left + kPlayerOrigin, margins.top + kPlayerOrigin, frameWidth, frameHeight};
}

Rect CaptureGeometry::previewCopy() const {
    return {margins.left + kPlayerOrigin, margins.top + kPreviewTop, frameWidth, frameHeight};
}

Rect fitKeepingAspect(int windowWidth, int windowHeight, double aspect) {
    if (windowWidth <= 0 || windowHeight <= 0 || !(aspect > 0.0)) {
        return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    }
    int width = windowWidth;
    int height = static_cast<int>(std::lround(windowWidth / aspect));
    if (height > windowHeight) {
        height = windowHeight;
        width = static_cast<int>(std::lround(windowHeight * aspect));
    }
    width = std::clamp(width, 1, windowWidth);
    height = std::clamp(height, 1, windowHeight);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace qaj
