#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sonoxa/skin/SkinHost.h"

namespace sonoxa {

struct PreparedBatch;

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
    virtual void SeekToPercent(int percent) = 0;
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

// Where a self-playing album build stands.
struct AlbumBuildPoll {
    bool running = false;
    // Set once, when a build has just ended: the program it wrote.
    std::optional<std::filesystem::path> finished;
};

// What the window asks of the parts still to come: whether WMA can be written, and the album
// output. GUI thread.
class DialogSeams {
  public:
    virtual ~DialogSeams() = default;
    virtual bool WmaEncoderAvailable() = 0;
    // After a batch that ended with every job done.
    virtual void StartAlbumOutput(const PreparedBatch& batch) = 0;
    // Never blocks.
    virtual AlbumBuildPoll PollAlbumBuild() = 0;
};

}  // namespace sonoxa
