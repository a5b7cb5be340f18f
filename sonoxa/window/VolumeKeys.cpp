/*
 * Computes volume key steps and the slider's thumb position from a two-sided volume.
 */
#include "sonoxa/window/VolumeKeys.h"

#include <algorithm>

namespace sonoxa {

namespace {
constexpr int kStep = 511;
}  // namespace

MasterVolume volumeAfterKey(MasterVolume volume, bool up) {
    if (!up) {
        // Each side drops by itself: 1000 and 3000 become 489 and 2489, while up makes both 3511.
        return {std::max(volume.left - kStep, 0), std::max(volume.right - kStep, 0)};
    }
    const int louder = std::min(std::max(volume.left, volume.right) + kStep, kLoudestVolume);
    return {louder, louder};
}

int volumeSliderPosition(MasterVolume volume, int trackStart, int trackEnd) {
    // The wider type keeps track length times level from overflowing an int.
    const long long level = std::max(volume.left, volume.right);
    return trackStart + static_cast<int>((trackEnd - trackStart) * level / kLoudestVolume);
}

}  // namespace sonoxa
