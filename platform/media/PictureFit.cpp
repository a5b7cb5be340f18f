/*
 * Tries the window's full width first and falls back to its full height when the picture would be
 * too tall.
 */
#include "platform/media/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

PixelRect fitKeepingAspect(int windowWidth, int windowHeight, double aspect) {
    // Written as a negation so that NaN also gets the whole window.
    if (windowWidth <= 0 || windowHeight <= 0 || !(aspect > 0.0)) {
        return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    }
    int width = windowWidth;
    int height = static_cast<int>(std::lround(windowWidth / aspect));
    if (height > windowHeight) {
        height = windowHeight;
        width = static_cast<int>(std::lround(windowHeight * aspect));
    }
    // An extreme aspect can round a side to 0; at least one pixel is kept.
    width = std::clamp(width, 1, windowWidth);
    height = std::clamp(height, 1, windowHeight);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace platform::media
