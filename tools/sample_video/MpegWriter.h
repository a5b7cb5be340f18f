#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "tools/sample_video/PatternPainter.h"

namespace sample_video {

// Encodes MPEG-1 video and MP2 sound (44100 Hz stereo) into an MPEG program stream. The file
// is written under a temporary name and renamed by finish(); a writer destroyed before that
// removes it, so no half-written video is left behind. Errors throw MediaError.
class MpegWriter {
  public:
    static constexpr int kFramesPerSecond = 25;
    static constexpr int kSampleRate = 44100;

    MpegWriter(const std::filesystem::path& file, int width, int height);
    ~MpegWriter();
    MpegWriter(const MpegWriter&) = delete;
    MpegWriter& operator=(const MpegWriter&) = delete;

    // The picture to paint next, then written by writePicture().
    YuvPlanes nextPicture();
    void writePicture();
    // Room for the next block of sound (interleaved stereo), then written by writeSound().
    std::span<std::int16_t> nextSound();
    void writeSound();
    double soundSeconds() const;

    void finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sample_video
