#pragma once

// Private to platform_media: exposes FFmpeg.

#include <filesystem>
#include <memory>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/RgbImage.h"

struct SwsContext;

namespace platform::media {

// Decoded frames as 0xffRRGGBB pictures of one size: the scaling half of VideoSampler. The
// scaler is made anew when the frames change size or colour coding.
class PictureScaler {
  public:
    // `file` names the video in error sentences.
    explicit PictureScaler(std::filesystem::path file);
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // 0 keeps the size the frames were coded at.
    void setOutputSize(int width, int height);
    // Throws MediaError when FFmpeg cannot convert the frame's pixels.
    void scale(const AVFrame& frame, RgbImage& out);

  private:
    // What a scaler was built for; a stream may change size or colour coding midway.
    struct Shape {
        int width = 0;
        int height = 0;
        int pixelFormat = AV_PIX_FMT_NONE;
        int colorSpace = AVCOL_SPC_UNSPECIFIED;
        int colorRange = AVCOL_RANGE_UNSPECIFIED;
        int outWidth = 0;
        int outHeight = 0;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct ScalerFreer {
        void operator()(SwsContext* context) const;
    };

    void rebuild(const AVFrame& frame, const Shape& shape);

    std::filesystem::path file_;
    int outWidth_ = 0;
    int outHeight_ = 0;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    Shape shape_;
    ffmpeg::FramePtr scaled_;  // the scaler's output, padded as FFmpeg aligns its rows
};

}  // namespace platform::media
