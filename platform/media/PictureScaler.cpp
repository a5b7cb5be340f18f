/*
 * Converts decoded frames to packed RGB pictures with swscale. Each call compares the frame's size
 * and colour coding and the wanted output size with those the current scaler was built for, and
 * rebuilds the scaler and its output frame only when they differ. The converted rows then go from
 * that aligned frame into the caller's tightly packed image. Scaler and output frame are kept
 * between calls, so one object must not serve two threads at once.
 */
#include "platform/media/PictureScaler.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform::media {

namespace {

// Bicubic, as sws_getContext would make it, but cutting each picture in slices on a thread per
// core: the rows come out the same, sooner.
SwsContext* makeScaler(int width, int height, AVPixelFormat format, int outWidth, int outHeight) {
    SwsContext* scaler = sws_alloc_context();
    if (scaler == nullptr) {
        return nullptr;
    }
    // These must be set before sws_init_context, which builds the conversion from them. A thread
    // count of 0 lets swscale choose.
    const std::pair<const char*, std::int64_t> options[] = {
        {"srcw", width},
        {"srch", height},
        {"src_format", format},
        {"dstw", outWidth},
        {"dsth", outHeight},
        {"dst_format", AV_PIX_FMT_RGB32},
        {"sws_flags", SWS_BICUBIC},
        {"threads", 0},
    };
    for (const auto& [name, value] : options) {
        av_opt_set_int(scaler, name, value, 0);
    }
    // Initialising does not free the context on failure, so it is freed here; the caller sees null
    // for either kind of failure.
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}

// The deprecated yuvj formats say full range by their name; their frames need not say it again.
bool isFullRangeYuv(AVPixelFormat format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
           format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P ||
           format == AV_PIX_FMT_YUVJ411P;
}

}  // namespace

void PictureScaler::ScalerFreer::operator()(SwsContext* context) const {
    // Defined here so that the header needs only a forward declaration of SwsContext.
    sws_freeContext(context);
}

PictureScaler::PictureScaler(std::filesystem::path file) : file_(std::move(file)) {}

PictureScaler::~PictureScaler() = default;

void PictureScaler::setOutputSize(int width, int height) {
    // Only noted here: the next scale() sees that the shape differs and rebuilds.
    outWidth_ = width;
    outHeight_ = height;
}

void PictureScaler::rebuild(const AVFrame& frame, const Shape& shape) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    // A failed build leaves scaler_ empty, so the next scale() tries again instead of using a
    // scaler for another shape.
    scaler_.reset(makeScaler(frame.width, frame.height, format, shape.outWidth, shape.outHeight));
    if (!scaler_) {
        throw MediaError("cannot convert the pictures of " + ffmpeg::quoted(file_) + " (" +
                         av_get_pix_fmt_name(format) + ")");
    }
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    // RGB sources need no YUV matrix. For the others the range matters: in limited range luma 16
    // is black and 235 white, while full range uses 0 to 255. The output is set to full range,
    // with brightness, contrast and saturation left neutral (1 << 16 is 1.0 in fixed point).
    if (descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
        const int fullRange = frame.color_range == AVCOL_RANGE_JPEG || isFullRangeYuv(format);
        // Unknown colour spaces fall back to swscale's default, BT.601, as ffmpeg's does.
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(frame.colorspace), fullRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    }
    // A fresh frame, as its buffer is sized for one shape. Width, height and format must be set
    // before av_frame_get_buffer, which computes the row alignment from them.
    scaled_ = ffmpeg::allocateFrame();
    scaled_->width = shape.outWidth;
    scaled_->height = shape.outHeight;
    scaled_->format = AV_PIX_FMT_RGB32;
    if (av_frame_get_buffer(scaled_.get(), 0) < 0) {
        throw std::bad_alloc();
    }
    // Recorded last, when scaler and output frame both fit it.
    shape_ = shape;
}

void PictureScaler::scale(const AVFrame& frame, RgbImage& out) {
    // Each side falls back on its own: 640 x 0 gives 640 wide at the frame's own height, without
    // keeping the aspect.
    const int width = outWidth_ > 0 ? outWidth_ : frame.width;
    const int height = outHeight_ > 0 ? outHeight_ : frame.height;
    const Shape shape{frame.width,       frame.height, frame.format, frame.colorspace,
                      frame.color_range, width,        height};
    if (!scaler_ || !(shape == shape_)) {
        rebuild(frame, shape);
    }
    if (sws_scale_frame(scaler_.get(), scaled_.get(), &frame) < 0) {
        throw MediaError("cannot convert the pictures of " + ffmpeg::quoted(file_));
    }
    // Resized only after the conversion worked, so `out` keeps its old picture when scale() throws
    // before this.
    out.resize(width, height);
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // Copied row by row because linesize may exceed the visible row: 100 pixels are 400 bytes, but
    // an aligned row may take 448.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    scaled_->data[0] + static_cast<std::ptrdiff_t>(y) * scaled_->linesize[0],
                    rowBytes);
    }
}

}  // namespace platform::media
