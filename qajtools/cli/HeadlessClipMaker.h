#pragma once

#include <filesystem>

#include "qajtools/cli/ClipPaths.h"
#include "qajtools/cli/CommandLine.h"

namespace qaj::cli {

// The four wizard steps without a window: the video's sound to WAV, the encoder tool to MP3,
// the pictures as the player would show them into the frame file, then the merge. The sound
// (first) and the pictures (second) are made at the same time unless `order` says otherwise.
class HeadlessClipMaker {
  public:
    explicit HeadlessClipMaker(std::filesystem::path appDir,
                               PathOrder order = PathOrder::Concurrent)
        : appDir_(std::move(appDir)), order_(order) {}

    // Prints progress and the clip's path; on failure a sentence on stderr and no clip.
    // Returns the exit code.
    int run(const MakeClipOptions& options);

  private:
    void make(const MakeClipOptions& options, const std::filesystem::path& work,
              const std::filesystem::path& output);

    std::filesystem::path appDir_;
    PathOrder order_;
};

}  // namespace qaj::cli
