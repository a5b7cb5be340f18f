#pragma once

#include "platform/media/PictureFit.h"

namespace qaj {

using Rect = platform::media::PixelRect;

// Crop margins in pixels, as typed in the four margin edits.
struct Margins {
    int left = 15;
    int top = 15;
    int right = 15;
    int bottom = 15;
};

inline constexpr int kMarginMin = 0;
inline constexpr int kMarginMax = 50;

bool marginInRange(int value);
// A margin typed far out of range (above 80) is pulled back to the maximum; one just above the
// range stays as typed, with the range message.
int marginAfterEdit(int value);

// Where the capture happens, in pixels of the dialog's client area.
struct CaptureGeometry {
    int frameWidth = 96;
    int frameHeight = 64;
    Margins margins;

    Rect sourcePlayer() const;  // the player window: frame plus margins at (30, 30)
    Rect cropRect() const;      // the part of the player's picture that is captured
    Rect previewCopy() const;   // where the captured picture is shown, in the Preview group
};

}  // namespace qaj
