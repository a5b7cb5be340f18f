#pragma once

#include <filesystem>
#include <memory>

#include "platform/media/RgbImage.h"

namespace platform::media {

// The pictures of the first video stream of a file as a player shows them over time.
// Only the frames that are asked for are scaled.
class VideoSampler {
  public:
    // Throws MediaError when the file cannot be opened or holds no video stream.
    explicit VideoSampler(const std::filesystem::path& file);
    ~VideoSampler();
    VideoSampler(const VideoSampler&) = delete;
    VideoSampler& operator=(const VideoSampler&) = delete;

    // Width over height of the picture as displayed (sample aspect ratio applied).
    double displayAspect() const;
    int codedWidth() const;
    int codedHeight() const;
    // Duration of the video in seconds, 0 when the container does not say.
    double durationSeconds() const;

    // Size of the pictures pictureAt() delivers. Must be set before the first pictureAt().
    void setOutputSize(int width, int height);
    // Positions the stream so that the next pictureAt() may ask for `seconds` or later.
    void seek(double seconds);
    // The picture on screen at `seconds`: the latest frame whose time is not after it (the first
    // frame when it comes before every frame). false once `seconds` lies past the last frame's
    // end. Times must not decrease between calls (seek() to go back). Undecodable packets are
    // skipped; a read error throws MediaError.
    bool pictureAt(double seconds, RgbImage& out);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
