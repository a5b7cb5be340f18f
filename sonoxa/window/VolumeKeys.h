#pragma once

#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

// The volume after the '-' or '+' key: a step of 511 on each side; down stops at 0, up at
// 65535 and then sets both sides to the louder one.
MasterVolume volumeAfterKey(MasterVolume volume, bool up);

// Where the volume slider's thumb goes for that volume: the louder side's share of the track.
int volumeSliderPosition(MasterVolume volume, int trackStart, int trackEnd);

}  // namespace sonoxa
