#pragma once

#include <filesystem>

#include "qajtools/cli/CommandLine.h"

namespace qaj {
class ClipWizard;
}

namespace qaj::cli {

// The four wizard steps without a window: the video's sound to WAV, the encoder tool to MP3,
// the pictures as the player would show them into the frame file, then the merge.
class HeadlessClipMaker {
  public:
    explicit HeadlessClipMaker(std::filesystem::path appDir) : appDir_(std::move(appDir)) {}

    // Prints progress and the clip's path; on failure a sentence on stderr and no clip.
    // Returns the exit code.
    int run(const MakeClipOptions& options);

  private:
    void make(const MakeClipOptions& options, const std::filesystem::path& work,
              const std::filesystem::path& output);
    void encodeMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3);
    void captureFrames(ClipWizard& wizard, const MakeClipOptions& options);

    std::filesystem::path appDir_;
};

}  // namespace qaj::cli
