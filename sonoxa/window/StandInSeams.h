#pragma once

#include <functional>

#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

class Prompter;
class SongLists;
struct Preferences;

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

// The dialogs until they are built: a batch is confirmed by a plain question naming the count,
// the target and the folder; the album output does nothing.
class StandInDialogs : public DialogSeams {
  public:
    // language: the window's language when the question is asked.
    StandInDialogs(Prompter& prompter, const SongLists& lists, const Preferences& preferences,
                   std::function<int()> language, bool wmaEncoderAvailable);

    bool WmaEncoderAvailable() override { return wmaEncoderAvailable_; }
    bool ConfirmConversion(int command) override;
    void StartAlbumOutput(const PreparedBatch&) override {}
    AlbumBuildPoll PollAlbumBuild() override { return {}; }

  private:
    Prompter& prompter_;
    const SongLists& lists_;
    const Preferences& preferences_;
    std::function<int()> language_;
    bool wmaEncoderAvailable_;
};

}  // namespace sonoxa
