#pragma once

#include <string>

#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

// The preview player as the window's commands drive it. GUI thread.
class PreviewPlayerSeam {
  public:
    virtual ~PreviewPlayerSeam() = default;
    // False when the song cannot be started; the window then stops.
    virtual bool PlaySong(const std::string& path) = 0;
    virtual void StopSong() = 0;
    virtual void TogglePause() = 0;
    // A tenth of the song back or forward.
    virtual void SeekBack() = 0;
    virtual void SeekForward() = 0;
    virtual double GetPercent() = 0;
    virtual void seekToPercent(double percent) = 0;
};

// The master volume of the sound card's mixer, on the 0 ... 65535 scale. GUI thread.
class MixerSeam {
  public:
    virtual ~MixerSeam() = default;
    virtual MasterVolume GetMasterVolume() = 0;
    virtual void SetMasterVolume(int left, int right) = 0;
    virtual void MuteMaster() = 0;
    virtual void UnmuteMaster() = 0;
};

}  // namespace sonoxa
