#pragma once

#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

// The preview player until it is built: no song can be started.
class RefusingPreviewPlayer : public PreviewPlayerSeam {
  public:
    bool PlaySong(const std::string&) override { return false; }
    void StopSong() override {}
    void TogglePause() override {}
    void SeekBack() override {}
    void SeekForward() override {}
    double GetPercent() override { return 0; }
    void SeekToPercent(int) override {}
};

// The mixer until it is built: the volume kept in memory.
class MemoryMixer : public MixerSeam {
  public:
    MasterVolume GetMasterVolume() override { return volume_; }
    void SetMasterVolume(int left, int right) override { volume_ = {left, right}; }
    void MuteMaster() override { muted_ = true; }
    void UnmuteMaster() override { muted_ = false; }
    bool muted() const { return muted_; }

  private:
    MasterVolume volume_{32768, 32768};
    bool muted_ = false;
};

// The album output until it is built: nothing is packed.
class StandInDialogs : public DialogSeams {
  public:
    explicit StandInDialogs(bool wmaEncoderAvailable) : wmaEncoderAvailable_(wmaEncoderAvailable) {}

    bool WmaEncoderAvailable() override { return wmaEncoderAvailable_; }
    void StartAlbumOutput(const PreparedBatch&) override {}
    AlbumBuildPoll PollAlbumBuild() override { return {}; }

  private:
    bool wmaEncoderAvailable_;
};

}  // namespace sonoxa
