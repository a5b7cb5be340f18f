#pragma once

#include "sonoxa/window/WindowSeams.h"

namespace sonoxatest {

// The mixer of a machine with a sound card: the volume kept in memory, the mute remembered.
class MemoryMixer : public sonoxa::MixerSeam {
  public:
    sonoxa::MasterVolume GetMasterVolume() override { return volume_; }
    void SetMasterVolume(int left, int right) override { volume_ = {left, right}; }
    void MuteMaster() override { muted_ = true; }
    void UnmuteMaster() override { muted_ = false; }
    bool muted() const { return muted_; }

  private:
    sonoxa::MasterVolume volume_{32768, 32768};
    bool muted_ = false;
};

}  // namespace sonoxatest
