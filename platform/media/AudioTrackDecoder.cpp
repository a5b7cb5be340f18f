#include "platform/media/AudioTrackDecoder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"
#include "platform/media/TrackClock.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace platform::media {

namespace {

constexpr const char* kKind = "sound track";

// Lossy decoders rebuild a sample from the frames before it (MP3's bit reservoir, overlapping
// transforms), and some containers land after the time asked for: seeks start decoding this
// far ahead of their target, further when that still lands late.
constexpr double kSeekPreroll = 0.5;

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
    void clear() {
        sampleFormat = AV_SAMPLE_FMT_NONE;
        sampleRate = 0;
        av_channel_layout_uninit(&layout);
    }
};

// Where the container does not say where the sound starts, it starts at the timestamps' zero.
TrackClock clockOf(const AVStream& stream) {
    return {av_q2d(stream.time_base), stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0};
}

std::optional<std::int64_t> timestampOf(const AVFrame& frame) {
    for (const std::int64_t stamp : {frame.pts, frame.best_effort_timestamp}) {
        if (stamp != AV_NOPTS_VALUE) {
            return stamp;
        }
    }
    return std::nullopt;
}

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

constexpr int kMostChannels = 8;

void checkFormat(const PcmFormat& format) {
    if (format.sampleRate <= 0 || format.channels < 1 || format.channels > kMostChannels ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 32)) {
        throw std::invalid_argument("PCM output must be 1 to 8 channels of 8, 16 or 32 bits");
    }
}

AVSampleFormat sampleFormatOf(const PcmFormat& format) {
    switch (format.bitsPerSample) {
        case 8:
            return AV_SAMPLE_FMT_U8;
        case 16:
            return AV_SAMPLE_FMT_S16;
        default:
            return AV_SAMPLE_FMT_S32;
    }
}

SpeakerGroup groupOf(AVChannel channel) {
    switch (channel) {
        case AV_CHAN_LOW_FREQUENCY:
        case AV_CHAN_LOW_FREQUENCY_2:
            return SpeakerGroup::LowFrequency;
        case AV_CHAN_BACK_LEFT:
        case AV_CHAN_BACK_CENTER:
        case AV_CHAN_BACK_RIGHT:
        case AV_CHAN_SIDE_LEFT:
        case AV_CHAN_SIDE_RIGHT:
        case AV_CHAN_TOP_BACK_LEFT:
        case AV_CHAN_TOP_BACK_CENTER:
        case AV_CHAN_TOP_BACK_RIGHT:
        case AV_CHAN_SURROUND_DIRECT_LEFT:
        case AV_CHAN_SURROUND_DIRECT_RIGHT:
            return SpeakerGroup::Surround;
        default:
            return SpeakerGroup::Front;
    }
}

// The layout a source's frames come in: files that only give a channel count (e.g. WAV
// without a mask) get the usual layout. The caller uninits it.
void sourceLayout(const AVChannelLayout& given, AVChannelLayout& layout) {
    if (given.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&layout, given.nb_channels);
    } else {
        av_channel_layout_copy(&layout, &given);
    }
}

// The layout the output takes: the one asked for by its mask, else the source's, kept
// unmixed, when it has the output's count and more than two channels; mono and stereo always
// come out as such, as they always have.
void outputLayout(const AVChannelLayout& source, const PcmFormat& output, AVChannelLayout& layout) {
    const int channels = output.channels;
    if (output.channelMask != 0 && av_channel_layout_from_mask(&layout, output.channelMask) == 0 &&
        layout.nb_channels == channels) {
        return;
    }
    av_channel_layout_uninit(&layout);
    if (channels > 2 && channels == source.nb_channels) {
        av_channel_layout_copy(&layout, &source);
    } else {
        av_channel_layout_default(&layout, channels);
    }
}

std::vector<SpeakerGroup> groupsOf(const AVChannelLayout& layout) {
    std::vector<SpeakerGroup> groups;
    for (int i = 0; i < layout.nb_channels; ++i) {
        groups.push_back(
            groupOf(av_channel_layout_channel_from_index(&layout, static_cast<unsigned>(i))));
    }
    return groups;
}

// Whether the layout's channels stand where the usual layout of their count puts them, near
// enough for a player (5.1 with side or with back surrounds), so targets keep the usual one.
bool likeUsualLayout(const AVChannelLayout& layout) {
    AVChannelLayout usual{};
    av_channel_layout_default(&usual, layout.nb_channels);
    const bool alike = groupsOf(usual) == groupsOf(layout);
    av_channel_layout_uninit(&usual);
    return alike;
}

}  // namespace

struct AudioTrackDecoder::Impl {
    ffmpeg::StreamDecoder decoder;
    PcmFormat output;
    ffmpeg::FramePtr frame = ffmpeg::allocateFrame();
    ResamplerPtr resampler;
    InputShape input;
    std::vector<std::uint8_t> buffer;
    std::vector<const std::uint8_t*> planes;
    TrackClock clock;
    std::optional<double> heldFrameStart;  // seek() decoded `frame` to see where it landed
    std::optional<double> dropUntil;       // a seek's target, not yet reached
    double position = 0.0;
    std::int64_t framesHandedOut = 0;
    double secondsDropped = 0.0;
    bool finished = false;

    Impl(const std::filesystem::path& file, PcmFormat format)
        : decoder(file, AVMEDIA_TYPE_AUDIO, kKind),
          output(format),
          clock(clockOf(decoder.stream())) {}

    void restart();
    void reopen();
    bool demuxerAtEnd();
    std::optional<double> seekNear(double seconds);
    bool receive(double& start);
    int samplesToDrop(double start);
    double resamplerDelay() const;
    void rebuildResampler(const AVFrame& source);
    int setQuality(SwrContext* converter, const AVFrame& source, bool remixed) const;
    const std::uint8_t** planesFrom(const AVFrame& source, int skip);
    int convert(const AVFrame* source, int skip, int offset);
    [[noreturn]] void conversionFailed(int code) const {
        throw MediaError("cannot convert the sound of " + ffmpeg::quoted(decoder.file()) + ": " +
                         ffmpeg::errorText(code));
    }
};

// Forgets what was decoded: the resampler's tail and filter state go too, so a seek to the start
// gives what opening gives.
void AudioTrackDecoder::Impl::restart() {
    resampler.reset();
    input.clear();
    heldFrameStart.reset();
    finished = false;
}

void AudioTrackDecoder::Impl::reopen() {
    const std::filesystem::path file = decoder.file();
    decoder = ffmpeg::StreamDecoder(file, AVMEDIA_TYPE_AUDIO, kKind);
    clock = clockOf(decoder.stream());
    restart();
}

// A demuxer that has read to the end of the file may keep its end-of-stream state through a
// seek: Ogg's then stamps the packets of the page it lands on with times a page too late.
bool AudioTrackDecoder::Impl::demuxerAtEnd() {
    AVIOContext* io = decoder.format().pb;
    return io != nullptr && (avio_feof(io) != 0 || avio_tell(io) >= avio_size(io));
}

// Seeks the container to a point at or before `seconds` and decodes the frame there, kept for
// next(); returns where it starts. Nullopt when the container cannot seek or its frames carry
// no time.
std::optional<double> AudioTrackDecoder::Impl::seekNear(double seconds) {
    if (demuxerAtEnd()) {
        reopen();
    }
    if (!decoder.seek(clock.timestampAt(seconds))) {
        return std::nullopt;
    }
    restart();
    clock.jumped();
    if (!decoder.receive(*frame)) {
        finished = true;  // nothing from there on: past the end
        return seconds;
    }
    const std::optional<std::int64_t> stamp = timestampOf(*frame);
    if (!stamp) {
        return std::nullopt;
    }
    heldFrameStart = clock.place(stamp, frame->nb_samples, frame->sample_rate);
    return heldFrameStart;
}

bool AudioTrackDecoder::Impl::receive(double& start) {
    if (heldFrameStart) {
        start = *heldFrameStart;
        heldFrameStart.reset();
        return true;
    }
    if (!decoder.receive(*frame)) {
        return false;
    }
    start = clock.place(timestampOf(*frame), frame->nb_samples, frame->sample_rate);
    return true;
}

// The samples at the start of the current frame that lie before a seek's target.
int AudioTrackDecoder::Impl::samplesToDrop(double start) {
    if (!dropUntil) {
        return 0;
    }
    const int count = frame->nb_samples;
    const auto early = static_cast<int>(
        std::clamp<long long>(std::llround((*dropUntil - start) * frame->sample_rate), 0, count));
    if (early > 0) {
        secondsDropped += static_cast<double>(early) / frame->sample_rate;
    }
    if (early < count) {
        dropUntil.reset();
    }
    return early;
}

// What the resampler holds back (its filter's length), in seconds.
double AudioTrackDecoder::Impl::resamplerDelay() const {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return resampler ? static_cast<double>(swr_get_delay(resampler.get(), kNanosecondsPerSecond)) /
                           static_cast<double>(kNanosecondsPerSecond)
                     : 0.0;
}

void AudioTrackDecoder::Impl::rebuildResampler(const AVFrame& source) {
    input.take(source);
    AVChannelLayout inLayout{};
    sourceLayout(source.ch_layout, inLayout);
    AVChannelLayout outLayout{};
    outputLayout(inLayout, output, outLayout);
    const AVSampleFormat outFormat = sampleFormatOf(output);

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

const std::uint8_t** AudioTrackDecoder::Impl::planesFrom(const AVFrame& source, int skip) {
    const auto format = static_cast<AVSampleFormat>(source.format);
    const int channels = source.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const auto step =
        static_cast<std::size_t>(skip * av_get_bytes_per_sample(format) * (planar ? 1 : channels));
    planes.resize(static_cast<std::size_t>(planar ? channels : 1));
    for (std::size_t i = 0; i < planes.size(); ++i) {
        planes[i] = source.extended_data[i] + step;
    }
    return planes.data();
}

// Converts one frame from its sample `skip` on (nullptr: what the resampler still holds) into
// buffer at frame `offset`. Returns the sample frames written.
int AudioTrackDecoder::Impl::convert(const AVFrame* source, int skip, int offset) {
    if (!resampler) {
        return 0;
    }
    const int inCount = source != nullptr ? source->nb_samples - skip : 0;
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
    const int written =
        swr_convert(resampler.get(), &target, capacity,
                    source != nullptr ? planesFrom(*source, skip) : nullptr, inCount);
    if (written < 0) {
        conversionFailed(written);
    }
    return written;
}

PcmFormat soundFormatOf(const std::filesystem::path& file) {
    ffmpeg::StreamDecoder decoder(file, AVMEDIA_TYPE_AUDIO, kKind);
    const AVCodecParameters& codec = *decoder.stream().codecpar;
    // Lossless decoders say how many bits are real; PCM's codec tells it.
    const int bits = codec.bits_per_raw_sample > 0 ? codec.bits_per_raw_sample
                                                   : av_get_bits_per_sample(codec.codec_id);
    const AVChannelLayout& layout = codec.ch_layout;
    const bool own = layout.order == AV_CHANNEL_ORDER_NATIVE && layout.nb_channels > 2 &&
                     !likeUsualLayout(layout);
    return {codec.sample_rate, layout.nb_channels, bits > 16 ? 24 : 16, own ? layout.u.mask : 0};
}

AudioTrackDecoder::AudioTrackDecoder(const std::filesystem::path& file, PcmFormat output) {
    checkFormat(output);
    impl_ = std::make_unique<Impl>(file, output);
}

AudioTrackDecoder::~AudioTrackDecoder() = default;

std::vector<SpeakerGroup> AudioTrackDecoder::speakerGroups() const {
    AVChannelLayout in{};
    sourceLayout(impl_->decoder.stream().codecpar->ch_layout, in);
    AVChannelLayout out{};
    outputLayout(in, impl_->output, out);
    std::vector<SpeakerGroup> groups = groupsOf(out);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    return groups;
}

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
        double start = 0.0;
        if (d.receive(start)) {
            const int early = d.samplesToDrop(start);
            if (early > 0 && early == d.frame->nb_samples) {
                continue;
            }
            if (!d.input.matches(*d.frame)) {
                produced = d.convert(nullptr, 0, 0);  // keep the tail of the old format
                d.rebuildResampler(*d.frame);
            }
            produced += d.convert(d.frame.get(), early, produced);
        } else {
            produced = d.convert(nullptr, 0, 0);
            d.finished = true;
        }
        if (produced > 0) {
            d.position = d.clock.end() - d.resamplerDelay();
            d.framesHandedOut += produced;
            return {d.buffer.data(), static_cast<std::size_t>(produced) *
                                         static_cast<std::size_t>(d.output.bytesPerFrame())};
        }
    }
    return {};
}

void AudioTrackDecoder::seek(double seconds) {
    Impl& d = *impl_;
    d.dropUntil = seconds;
    d.position = seconds;
    for (double preroll = kSeekPreroll;; preroll *= 2.0) {
        const double from = seconds - preroll;
        const std::optional<double> landed = from > 0.0 ? d.seekNear(from) : std::nullopt;
        if (!landed) {
            d.reopen();  // exact in every container
            return;
        }
        if (d.finished || *landed <= seconds) {
            return;
        }
    }
}

double AudioTrackDecoder::positionSeconds() const {
    return impl_->position;
}

double AudioTrackDecoder::decodedSeconds() const {
    return static_cast<double>(impl_->framesHandedOut) / impl_->output.sampleRate +
           impl_->secondsDropped;
}

}  // namespace platform::media
