#include "platform/media/AudioTrackDecoder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform::media {

namespace {

struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// What a decoded frame holds; the resampler is rebuilt when a stream changes it midway.
struct InputShape {
    int sampleFormat = AV_SAMPLE_FMT_NONE;
    int sampleRate = 0;
    AVChannelLayout layout{};

    InputShape() = default;
    InputShape(const InputShape&) = delete;
    InputShape& operator=(const InputShape&) = delete;
    ~InputShape() { av_channel_layout_uninit(&layout); }

    bool matches(const AVFrame& frame) const {
        return frame.format == sampleFormat && frame.sample_rate == sampleRate &&
               av_channel_layout_compare(&frame.ch_layout, &layout) == 0;
    }
    void take(const AVFrame& frame) {
        sampleFormat = frame.format;
        sampleRate = frame.sample_rate;
        av_channel_layout_uninit(&layout);
        av_channel_layout_copy(&layout, &frame.ch_layout);
    }
};

// Debian's FFmpeg has soxr; a build without it keeps swresample's own filter.
bool soxrAvailable() {
    static const bool available = [] {
        SwrContext* probe = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        const bool ok = swr_alloc_set_opts2(&probe, &mono, AV_SAMPLE_FMT_S16, 44100, &mono,
                                            AV_SAMPLE_FMT_S16, 48000, 0, nullptr) >= 0 &&
                        av_opt_set_int(probe, "resampler", SWR_ENGINE_SOXR, 0) >= 0 &&
                        swr_init(probe) >= 0;
        swr_free(&probe);
        return ok;
    }();
    return available;
}

void checkFormat(const PcmFormat& format) {
    if (format.sampleRate <= 0 || (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        throw std::invalid_argument("PCM output must be 1 or 2 channels of 8 or 16 bits");
    }
}

}  // namespace

struct AudioTrackDecoder::Impl {
    ffmpeg::StreamDecoder decoder;
    PcmFormat output;
    ffmpeg::FramePtr frame = ffmpeg::allocateFrame();
    ResamplerPtr resampler;
    InputShape input;
    std::vector<std::uint8_t> buffer;
    std::int64_t framesHandedOut = 0;
    bool finished = false;

    Impl(const std::filesystem::path& file, PcmFormat format)
        : decoder(file, AVMEDIA_TYPE_AUDIO, "sound track"), output(format) {}

    void rebuildResampler(const AVFrame& source);
    int setQuality(SwrContext* converter, const AVFrame& source, bool remixed) const;
    int convert(const AVFrame* source, int offset);
    [[noreturn]] void conversionFailed(int code) const {
        throw MediaError("cannot convert the sound of " + ffmpeg::quoted(decoder.file()) + ": " +
                         ffmpeg::errorText(code));
    }
};

void AudioTrackDecoder::Impl::rebuildResampler(const AVFrame& source) {
    input.take(source);
    AVChannelLayout inLayout{};
    if (source.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        // Files that only give a channel count (e.g. WAV without a mask) get the usual layout.
        av_channel_layout_default(&inLayout, source.ch_layout.nb_channels);
    } else {
        av_channel_layout_copy(&inLayout, &source.ch_layout);
    }
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, output.channels);
    const AVSampleFormat outFormat =
        output.bitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;

    SwrContext* created = nullptr;
    int rc = swr_alloc_set_opts2(&created, &outLayout, outFormat, output.sampleRate, &inLayout,
                                 static_cast<AVSampleFormat>(source.format), source.sample_rate, 0,
                                 nullptr);
    const bool remixed = av_channel_layout_compare(&inLayout, &outLayout) != 0;
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    resampler.reset(created);
    if (rc >= 0) {
        rc = setQuality(created, source, remixed);
    }
    if (rc >= 0) {
        rc = swr_init(created);
    }
    if (rc < 0) {
        resampler.reset();
        conversionFailed(rc);
    }
}

// 16-bit sound at its own rate and channels passes bit for bit. Anything else is computed in
// floating point, resampled by soxr where FFmpeg has it, and dithered down to the output's bits.
int AudioTrackDecoder::Impl::setQuality(SwrContext* converter, const AVFrame& source,
                                        bool remixed) const {
    const auto format = static_cast<AVSampleFormat>(source.format);
    // Float and 24 or 32-bit samples are all wider than the output's.
    const bool deeper = av_get_bytes_per_sample(format) > output.bitsPerSample / 8;
    const bool resampled = source.sample_rate != output.sampleRate;
    if (!deeper && !resampled && !remixed) {
        return 0;
    }
    int rc = av_opt_set_sample_fmt(converter, "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
    if (rc >= 0) {
        rc = av_opt_set_int(converter, "dither_method", SWR_DITHER_TRIANGULAR, 0);
    }
    if (rc >= 0 && resampled && soxrAvailable()) {
        rc = av_opt_set_int(converter, "resampler", SWR_ENGINE_SOXR, 0);
    }
    return rc;
}

// Converts one frame (nullptr: what the resampler still holds) into buffer at frame `offset`.
// Returns the sample frames written.
int AudioTrackDecoder::Impl::convert(const AVFrame* source, int offset) {
    if (!resampler) {
        return 0;
    }
    const int inCount = source != nullptr ? source->nb_samples : 0;
    const int capacity = swr_get_out_samples(resampler.get(), inCount);
    if (capacity < 0) {
        conversionFailed(capacity);
    }
    const auto frameBytes = static_cast<std::size_t>(output.bytesPerFrame());
    const std::size_t needed = static_cast<std::size_t>(offset + capacity) * frameBytes;
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
    std::uint8_t* target = buffer.data() + static_cast<std::size_t>(offset) * frameBytes;
    const auto** planes =
        source != nullptr ? const_cast<const std::uint8_t**>(source->extended_data) : nullptr;
    const int written = swr_convert(resampler.get(), &target, capacity, planes, inCount);
    if (written < 0) {
        conversionFailed(written);
    }
    return written;
}

AudioTrackDecoder::AudioTrackDecoder(const std::filesystem::path& file, PcmFormat output) {
    checkFormat(output);
    impl_ = std::make_unique<Impl>(file, output);
}

AudioTrackDecoder::~AudioTrackDecoder() = default;

double AudioTrackDecoder::durationSeconds() const {
    return impl_->decoder.durationSeconds();
}

bool AudioTrackDecoder::durationIsEstimate() const {
    return impl_->decoder.format().duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
}

std::span<const std::uint8_t> AudioTrackDecoder::next() {
    Impl& d = *impl_;
    while (!d.finished) {
        int produced = 0;
        if (d.decoder.receive(*d.frame)) {
            if (!d.input.matches(*d.frame)) {
                produced = d.convert(nullptr, 0);  // keep the tail of the old format
                d.rebuildResampler(*d.frame);
            }
            produced += d.convert(d.frame.get(), produced);
        } else {
            produced = d.convert(nullptr, 0);
            d.finished = true;
        }
        if (produced > 0) {
            d.framesHandedOut += produced;
            return {d.buffer.data(), static_cast<std::size_t>(produced) *
                                         static_cast<std::size_t>(d.output.bytesPerFrame())};
        }
    }
    return {};
}

double AudioTrackDecoder::decodedSeconds() const {
    return static_cast<double>(impl_->framesHandedOut) / impl_->output.sampleRate;
}

}  // namespace platform::media
