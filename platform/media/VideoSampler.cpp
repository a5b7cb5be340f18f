#include "platform/media/VideoSampler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform::media {

namespace {

// Frame times are compared with this slack, so a frame due exactly at a requested time counts
// as on screen despite rounding in the time base.
constexpr double kTimeSlack = 1e-6;
constexpr const char* kKind = "video track";

struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

// What a scaler was built for; a stream may change size or colour coding midway.
struct ScalerShape {
    int width = 0;
    int height = 0;
    int pixelFormat = AV_PIX_FMT_NONE;
    int colorSpace = AVCOL_SPC_UNSPECIFIED;
    int colorRange = AVCOL_RANGE_UNSPECIFIED;
    int outWidth = 0;
    int outHeight = 0;
    friend bool operator==(const ScalerShape&, const ScalerShape&) = default;
};

// Bicubic, as sws_getContext would make it, but cutting each picture in slices on a thread per
// core: the rows come out the same, sooner.
SwsContext* makeScaler(int width, int height, AVPixelFormat format, int outWidth, int outHeight) {
    SwsContext* scaler = sws_alloc_context();
    if (scaler == nullptr) {
        return nullptr;
    }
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

// A decoded frame and the stretch of time it is on screen, in seconds from the stream start.
struct TimedFrame {
    ffmpeg::FramePtr frame = ffmpeg::allocateFrame();
    double start = 0.0;
    double duration = 0.0;
};

}  // namespace

struct VideoSampler::Impl {
    ffmpeg::StreamDecoder decoder;
    double timeBase;
    std::int64_t startTimestamp;
    double nominalFrameSeconds = 0.0;

    TimedFrame shown;     // latest frame not after the last requested time
    TimedFrame upcoming;  // the frame after it
    bool haveShown = false;
    bool haveUpcoming = false;
    bool primed = false;  // upcoming holds the first frame after opening or seeking

    int outWidth = 0;
    int outHeight = 0;
    ScalerPtr scaler;
    ScalerShape scalerShape;
    ffmpeg::FramePtr scaled;  // the scaler's output, padded as FFmpeg aligns its rows

    explicit Impl(const std::filesystem::path& file)
        : decoder(file, AVMEDIA_TYPE_VIDEO, kKind),
          timeBase(av_q2d(decoder.stream().time_base)),
          startTimestamp(decoder.stream().start_time != AV_NOPTS_VALUE ? decoder.stream().start_time
                                                                       : 0) {
        const AVRational rate = av_guess_frame_rate(&decoder.format(), &decoder.stream(), nullptr);
        if (rate.num > 0 && rate.den > 0) {
            nominalFrameSeconds = av_q2d(av_inv_q(rate));
        }
    }

    void reopen() {
        const std::filesystem::path file = decoder.file();
        decoder = ffmpeg::StreamDecoder(file, AVMEDIA_TYPE_VIDEO, kKind);
        restart();
    }
    void restart() {
        haveShown = false;
        haveUpcoming = false;
        primed = false;
    }
    void prime() {
        if (!primed) {
            primed = true;
            haveUpcoming = decodeUpcoming();
        }
    }
    bool decodeUpcoming();
    void scale(const AVFrame& frame, RgbImage& out);
};

bool VideoSampler::Impl::decodeUpcoming() {
    if (!decoder.receive(*upcoming.frame)) {
        return false;
    }
    const AVFrame& frame = *upcoming.frame;
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        upcoming.start =
            static_cast<double>(frame.best_effort_timestamp - startTimestamp) * timeBase;
    } else {
        upcoming.start = haveShown ? shown.start + shown.duration : 0.0;
    }
    const std::int64_t duration = ffmpeg::frameDuration(frame);
    if (duration > 0) {
        upcoming.duration = static_cast<double>(duration) * timeBase;
    } else if (nominalFrameSeconds > 0.0) {
        upcoming.duration = nominalFrameSeconds;
    } else {
        upcoming.duration = haveShown ? std::max(upcoming.start - shown.start, 0.0) : 0.0;
    }
    return true;
}

void VideoSampler::Impl::scale(const AVFrame& frame, RgbImage& out) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    // Without setOutputSize() the pictures keep the size they were coded at.
    const int width = outWidth > 0 ? outWidth : frame.width;
    const int height = outHeight > 0 ? outHeight : frame.height;
    const ScalerShape shape{frame.width,       frame.height, frame.format, frame.colorspace,
                            frame.color_range, width,        height};
    if (!scaler || !(shape == scalerShape)) {
        scaler.reset(makeScaler(frame.width, frame.height, format, width, height));
        if (!scaler) {
            throw MediaError("cannot convert the pictures of " + ffmpeg::quoted(decoder.file()) +
                             " (" + av_get_pix_fmt_name(format) + ")");
        }
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
        if (descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
            const int fullRange = frame.color_range == AVCOL_RANGE_JPEG || isFullRangeYuv(format);
            // Unknown colour spaces fall back to swscale's default, BT.601, as ffmpeg's does.
            sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(frame.colorspace), fullRange,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        }
        scaled = ffmpeg::allocateFrame();
        scaled->width = width;
        scaled->height = height;
        scaled->format = AV_PIX_FMT_RGB32;
        if (av_frame_get_buffer(scaled.get(), 0) < 0) {
            throw std::bad_alloc();
        }
        scalerShape = shape;
    }
    if (sws_scale_frame(scaler.get(), scaled.get(), &frame) < 0) {
        throw MediaError("cannot convert the pictures of " + ffmpeg::quoted(decoder.file()));
    }
    out.resize(width, height);
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    scaled->data[0] + static_cast<std::ptrdiff_t>(y) * scaled->linesize[0],
                    rowBytes);
    }
}

VideoSampler::VideoSampler(const std::filesystem::path& file)
    : impl_(std::make_unique<Impl>(file)) {}

VideoSampler::~VideoSampler() = default;

double VideoSampler::displayAspect() const {
    const AVCodecParameters& parameters = *impl_->decoder.stream().codecpar;
    if (parameters.width <= 0 || parameters.height <= 0) {
        return 0.0;
    }
    AVRational pixel =
        av_guess_sample_aspect_ratio(&impl_->decoder.format(), &impl_->decoder.stream(), nullptr);
    if (pixel.num <= 0 || pixel.den <= 0) {
        pixel = AVRational{1, 1};
    }
    return av_q2d(pixel) * parameters.width / parameters.height;
}

int VideoSampler::codedWidth() const {
    return impl_->decoder.stream().codecpar->width;
}

int VideoSampler::codedHeight() const {
    return impl_->decoder.stream().codecpar->height;
}

double VideoSampler::durationSeconds() const {
    return impl_->decoder.durationSeconds();
}

void VideoSampler::setOutputSize(int width, int height) {
    impl_->outWidth = width;
    impl_->outHeight = height;
}

void VideoSampler::seek(double seconds) {
    Impl& d = *impl_;
    // Land early: containers without a key-frame index (MPEG-PS) may land after the target,
    // or in the middle of a group of pictures whose first frames the decoder drops, and after
    // a jump their parser can label the frames of the first pack with later times.
    for (double preroll = 1.0;; preroll *= 2.0) {
        const double target = seconds - preroll;
        if (target <= 0.0 ||
            !d.decoder.seek(d.startTimestamp + static_cast<std::int64_t>(target / d.timeBase))) {
            d.reopen();  // exact in every container
            return;
        }
        d.restart();
        d.prime();
        const bool landedPastEnd = !d.haveUpcoming && seconds < d.decoder.durationSeconds();
        if (!landedPastEnd && (!d.haveUpcoming || d.upcoming.start <= seconds + kTimeSlack)) {
            return;
        }
    }
}

bool VideoSampler::pictureAt(double seconds, RgbImage& out) {
    Impl& d = *impl_;
    d.prime();
    while (d.haveUpcoming && d.upcoming.start <= seconds + kTimeSlack) {
        std::swap(d.shown, d.upcoming);
        d.haveShown = true;
        d.haveUpcoming = d.decodeUpcoming();
    }
    if (d.haveUpcoming && !d.haveShown) {
        d.scale(*d.upcoming.frame, out);  // before the first frame: show the first frame
        return true;
    }
    if (!d.haveShown ||
        (!d.haveUpcoming && seconds >= d.shown.start + d.shown.duration - kTimeSlack)) {
        return false;
    }
    d.scale(*d.shown.frame, out);
    return true;
}

}  // namespace platform::media
