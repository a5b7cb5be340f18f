#pragma once

#include <cstdint>

#include "platform/audio/MixerDevice.h"

namespace sonoxa {

// The mixer's 0 ... 65535 scale laid linearly over a control's raw range: the ends map
// exactly, everything between to the nearest value.
long rawVolume(std::uint16_t volume, platform::audio::MixerVolumeRange range);
std::uint16_t scaledVolume(long raw, platform::audio::MixerVolumeRange range);

// What to write for `volume` when the control stands at `current`: the nearest raw value,
// but at least one step from `current` towards a volume other than the one it reads as, so a
// control of few steps still follows the small moves of the volume keys.
long rawVolumeToWrite(std::uint16_t volume, long current, platform::audio::MixerVolumeRange range);

}  // namespace sonoxa
