#pragma once

#include "platform/audio/AlsaMixerDevice.h"
#include "sonoxa/mixer/MixerVolume.h"
#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

class OutputVolume;

// The sound card's mixer behind the window's seam: opened at start-up, closed at exit, which
// puts back what start-up changed. GUI thread.
class MixerVolumeAdapter : public MixerSeam {
  public:
    // softwareVolume stands in where there is no mixer; may be null.
    explicit MixerVolumeAdapter(OutputVolume* softwareVolume);
    ~MixerVolumeAdapter() override;
    MixerVolumeAdapter(const MixerVolumeAdapter&) = delete;
    MixerVolumeAdapter& operator=(const MixerVolumeAdapter&) = delete;

    MasterVolume GetMasterVolume() override;
    void SetMasterVolume(int left, int right) override;
    void MuteMaster() override;
    void UnmuteMaster() override;

  private:
    platform::audio::AlsaMixerOpener opener_;
    MixerVolume mixer_;
};

}  // namespace sonoxa
