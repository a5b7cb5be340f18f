#pragma once

namespace platform::media {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The picture of the given display aspect as a player shows it in a window: as large as fits,
// centred, the rest left black. The player's window and the headless clip maker place
// pictures by this one rule, so both capture the same pixels.
PixelRect fitKeepingAspect(int windowWidth, int windowHeight, double aspect);

}  // namespace platform::media
