#pragma once

#include <filesystem>
#include <stop_token>

#include "qajtools/cli/ClipPaths.h"
#include "qajtools/cli/CommandLine.h"

namespace qaj::cli {

// The four wizard steps without a window: the video's sound to WAV, the encoder tool to MP3,
// the pictures as the player would show them into the frame file, then the merge. The sound
// (first) and the pictures (second) are made at the same time unless `order` says otherwise.
class HeadlessClipMaker {
  public:
    // A stop of `interrupt` (a signal) ends the run as a failure would: no clip, no scratch.
    explicit HeadlessClipMaker(std::filesystem::path appDir,
                               PathOrder order = PathOrder::Concurrent,
                               std::stop_token interrupt = {})
        : appDir_(std::move(appDir)), order_(order), interrupt_(std::move(interrupt)) {}

    // Prints progress and the clip's path; on failure a sentence on stderr and no clip.
    // Returns the exit code: 0, 1 failed, 2 bad arguments, kInterruptedExit stopped.
    int run(const MakeClipOptions& options);

  private:
    void make(const MakeClipOptions& options, const std::filesystem::path& work,
              const std::filesystem::path& output);

    std::filesystem::path appDir_;
    PathOrder order_;
    std::stop_token interrupt_;
};

inline constexpr int kInterruptedExit = 130;

}  // namespace qaj::cli
