/*
 * Forwards the window's volume and mute calls to the mixer, swapping the channel order on reads
 * and writes.
 */
#include "sonoxa/window/MixerVolumeAdapter.h"

#include <algorithm>
#include <cstdint>

namespace sonoxa {

namespace {

std::uint16_t onMixerScale(int volume) {
    // Clamped before the cast: -1 becomes 0 instead of wrapping to 65535.
    return static_cast<std::uint16_t>(std::clamp(volume, 0, kLoudestVolume));
}

}  // namespace

MixerVolumeAdapter::MixerVolumeAdapter(OutputVolume* softwareVolume) : mixer_(opener_) {
    mixer_.OpenMixer(softwareVolume);
}

MixerVolumeAdapter::~MixerVolumeAdapter() {
    mixer_.CloseMixer();
}

MasterVolume MixerVolumeAdapter::GetMasterVolume() {
    const MasterVolumeReading reading = mixer_.GetMasterVolume();
    return {reading.second, reading.first};
}

void MixerVolumeAdapter::SetMasterVolume(int left, int right) {
    // The mixer takes right before left, so the arguments cross here.
    mixer_.SetMasterVolume(onMixerScale(right), onMixerScale(left));
}

void MixerVolumeAdapter::MuteMaster() {
    mixer_.MuteMaster();
}

void MixerVolumeAdapter::UnmuteMaster() {
    mixer_.UnmuteMaster();
}

}  // namespace sonoxa
