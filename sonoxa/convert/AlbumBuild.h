#pragma once

#include <atomic>
#include <optional>
#include <thread>

#include "sonoxa/convert/AlbumPacker.h"

namespace sonoxa {

// The one album build of the window, on a thread of its own. Owned by the GUI thread, which
// starts it, polls it and stops it; the thread touches only its job, `stop_` and `done_`.
class AlbumBuild {
  public:
    AlbumBuild() = default;
    ~AlbumBuild();
    AlbumBuild(const AlbumBuild&) = delete;
    AlbumBuild& operator=(const AlbumBuild&) = delete;

    // False while a build runs, or when no thread can be made.
    bool start(AlbumJob job);
    bool running() const { return thread_.joinable(); }
    // The outcome once, when the build has ended; never blocks.
    std::optional<AlbumOutcome> poll();
    // Exit: the build stops between chunks and leaves no album behind.
    void stopAndJoin();

  private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    AlbumOutcome outcome_;  // written by the thread before done_, read after it
};

}  // namespace sonoxa
