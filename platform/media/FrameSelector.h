#pragma once

// Private to platform_media: exposes FFmpeg.

#include <cstdint>
#include <filesystem>

#include "platform/media/FfmpegSupport.h"

namespace platform::media {

// A decoded frame and the stretch of time it is on screen, in seconds from the stream start.
struct TimedFrame {
    ffmpeg::FramePtr frame = ffmpeg::allocateFrame();
    double start = 0.0;
    double duration = 0.0;
    std::uint64_t number = 0;  // counts the frames decoded since opening
};

// Which decoded frame of a file's first video stream a player shows at a time: the decoding
// half of VideoSampler, without the scaling.
class FrameSelector {
  public:
    // Throws MediaError when the file cannot be opened or holds no video stream. The decoder
    // uses `threads` (StreamDecoder's).
    explicit FrameSelector(const std::filesystem::path& file, int threads = 0);

    ffmpeg::StreamDecoder& decoder() { return decoder_; }
    const std::filesystem::path& file() const { return decoder_.file(); }
    // As VideoSampler::displayAspect.
    double displayAspect();

    // As VideoSampler::seek.
    void seek(double seconds);
    // The frame on screen at `seconds`, as VideoSampler::pictureAt chooses it; nullptr once
    // `seconds` lies past the last frame's end. The frame stays the selector's.
    const TimedFrame* frameAt(double seconds);
    // Swaps the frame frameAt() last gave with `into`, which must hold no picture, so frames
    // change hands without allocating. frameAt() may give that frame (its number and times)
    // again later, but without its picture.
    void handOver(ffmpeg::FramePtr& into);

  private:
    void reopen();
    void restart();
    void prime();
    bool decodeUpcoming();

    int threads_;
    ffmpeg::StreamDecoder decoder_;
    double timeBase_;
    std::int64_t startTimestamp_;
    double nominalFrameSeconds_ = 0.0;
    std::uint64_t decoded_ = 0;

    TimedFrame shown_;     // latest frame not after the last requested time
    TimedFrame upcoming_;  // the frame after it
    bool haveShown_ = false;
    bool haveUpcoming_ = false;
    bool primed_ = false;          // upcoming holds the first frame after opening or seeking
    TimedFrame* given_ = nullptr;  // what frameAt() last returned
};

}  // namespace platform::media
