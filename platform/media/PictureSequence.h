#pragma once

#include <filesystem>
#include <memory>

#include "platform/media/RgbImage.h"

namespace platform::media {

// The pictures of the first video stream of a file at a start time and then every 1/rate of a
// second, as VideoSampler::pictureAt gives them at those times, until the last frame's end.
// A thread of its own decodes a few frames ahead while the caller's thread scales them; a
// frame on screen at several of the times is scaled once.
class PictureSequence {
  public:
    struct Picture {
        const RgbImage* image = nullptr;  // null once the video has ended
        double seconds = 0.0;             // the time it is the picture of
    };

    // Throws MediaError when the file cannot be opened or holds no video stream.
    explicit PictureSequence(const std::filesystem::path& file);
    // Stops the decoding thread and waits for it.
    ~PictureSequence();
    PictureSequence(const PictureSequence&) = delete;
    PictureSequence& operator=(const PictureSequence&) = delete;

    // As VideoSampler's.
    double displayAspect() const;
    double durationSeconds() const;

    // Starts decoding from `from` seconds (a seek when after 0), `rate` pictures a second of
    // width x height. Called once, before the first next().
    void start(double from, int rate, int width, int height);
    // The next picture, valid until the following call. Throws the MediaError that decoding
    // met (a read error of the file) at the picture where it met it, as VideoSampler would.
    Picture next();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
