/*
 * Encodes pictures and sound that the caller paints into reusable frames, and muxes both into one
 * program stream. The caller fills the buffer from a next call, and the matching write call stamps
 * it with a running count and passes it through the encoder to the file. Construction opens both
 * encoders before it creates the file and writes the header. finish() drains the encoders,
 * completes the file and gives it its final name; until then the partial file is deleted on
 * destruction.
 */
#include "tools/sample_video/MpegWriter.h"

#include <string>
#include <system_error>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaError.h"

namespace sample_video {

namespace ffmpeg = platform::media::ffmpeg;
using platform::media::MediaError;

namespace {

// avformat_free_context() does not close the file, so that is done first. avio_closep() accepts a
// null pb, which is the case before the file is opened and after finish() has closed it.
struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;

// The file being written, removed when it goes unless kept.
struct PartialFile {
    std::filesystem::path path;
    bool keep = false;

    // A destructor must not throw, so errors are dropped; a file that was never created is no
    // error here.
    ~PartialFile() {
        if (!keep) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
};

}  // namespace

struct MpegWriter::Impl {
    std::filesystem::path file;
    PartialFile partial;  // declared before output, so the file is closed before it goes
    OutputPtr output;
    ffmpeg::CodecContextPtr video;
    ffmpeg::CodecContextPtr sound;
    // Both streams belong to the format context in output and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    ffmpeg::FramePtr picture = ffmpeg::allocateFrame();
    ffmpeg::FramePtr block = ffmpeg::allocateFrame();
    ffmpeg::PacketPtr packet = ffmpeg::allocatePacket();
    // These counts are also the next timestamps, in units of 1/25 second for pictures and 1/44100
    // second for samples.
    std::int64_t picturesWritten = 0;
    std::int64_t samplesWritten = 0;

    [[noreturn]] void fail(const char* what, int code) const {
        throw MediaError(std::string("cannot ") + what + " " + ffmpeg::quoted(file) + ": " +
                         ffmpeg::errorText(code));
    }
    // FFmpeg reports errors as negative codes; zero and positive results pass.
    void check(int code, const char* what) const {
        if (code < 0) {
            fail(what, code);
        }
    }
    template <typename Configure>
    ffmpeg::CodecContextPtr openEncoder(AVCodecID id, AVStream*& stream, Configure configure);
    void encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame);
};

// The order matters: configure and the global header flag must act before avcodec_open2(), which
// fixes the settings, and the stream's parameters are copied afterwards, when the encoder has
// filled in its own.
template <typename Configure>
ffmpeg::CodecContextPtr MpegWriter::Impl::openEncoder(AVCodecID id, AVStream*& stream,
                                                      Configure configure) {
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (encoder == nullptr) {
        throw MediaError(std::string("this FFmpeg has no ") + avcodec_get_name(id) + " encoder");
    }
    ffmpeg::CodecContextPtr codec(avcodec_alloc_context3(encoder));
    if (!codec) {
        throw std::bad_alloc();
    }
    configure(*codec);
    if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    check(avcodec_open2(codec.get(), encoder, nullptr), "encode");
    stream = avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr) {
        throw std::bad_alloc();
    }
    stream->time_base = codec->time_base;
    check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "encode");
    return codec;
}

// Sends one frame (nullptr: the end) and writes every packet the encoder has ready.
void MpegWriter::Impl::encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
    // One frame may yield no packet or several, since B-frames make the encoder hold pictures
    // back. EAGAIN means it wants more input, EOF that it is drained. After nullptr has been sent
    // it takes no further frames.
    check(avcodec_send_frame(&codec, frame), "encode");
    for (;;) {
        const int rc = avcodec_receive_packet(&codec, packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return;
        }
        check(rc, "encode");
        // The muxer may replace the stream's time base when the header is written, so the
        // conversion uses the present one. With a 1/90000 base, picture 1 at 1/25 second becomes
        // 3600.
        av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
        packet->stream_index = stream.index;
        // Takes over the packet's data and leaves it blank, so the same packet can be filled
        // again. Packets may be held back to put sound and video in time order.
        check(av_interleaved_write_frame(output.get(), packet.get()), "write");
    }
}

MpegWriter::MpegWriter(const std::filesystem::path& file, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    ffmpeg::silenceLibraryLog();
    Impl& d = *impl_;
    d.file = file;
    d.partial.path = file;
    // Added to the whole name, "clip.mpg" becoming "clip.mpg.part", so both names are in the same
    // folder and the final rename stays on one file system.
    d.partial.path += ".part";

    AVFormatContext* created = nullptr;
    // The format is named explicitly because the ".part" suffix does not reveal it.
    d.check(avformat_alloc_output_context2(&created, nullptr, "mpeg", d.partial.path.c_str()),
            "write");
    d.output.reset(created);
    d.video = d.openEncoder(AV_CODEC_ID_MPEG1VIDEO, d.videoStream, [&](AVCodecContext& codec) {
        codec.width = width;
        codec.height = height;
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        codec.time_base = AVRational{1, kFramesPerSecond};
        codec.framerate = AVRational{kFramesPerSecond, 1};
        codec.gop_size = 12;
        codec.max_b_frames = 2;
        // Half a bit per pixel: plenty for flat graphics, 960 kbit/s at 320x240.
        codec.bit_rate = std::int64_t{width} * height * kFramesPerSecond / 2;
    });
    d.sound = d.openEncoder(AV_CODEC_ID_MP2, d.soundStream, [](AVCodecContext& codec) {
        codec.sample_rate = kSampleRate;
        codec.sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&codec.ch_layout, 2);
        codec.time_base = AVRational{1, kSampleRate};
        codec.bit_rate = 192000;
    });

    d.picture->format = AV_PIX_FMT_YUV420P;
    d.picture->width = width;
    d.picture->height = height;
    d.check(av_frame_get_buffer(d.picture.get(), 0), "encode");
    d.block->format = AV_SAMPLE_FMT_S16;
    d.block->sample_rate = kSampleRate;
    // Known only once the encoder is open. MP2 takes 1152 samples per channel in each frame.
    d.block->nb_samples = d.sound->frame_size;
    d.check(av_channel_layout_copy(&d.block->ch_layout, &d.sound->ch_layout), "encode");
    d.check(av_frame_get_buffer(d.block.get(), 0), "encode");

    // Opened only after both encoders are ready, so an encoder that fails leaves no file. The
    // header needs both streams to exist already.
    d.check(avio_open(&d.output->pb, d.partial.path.c_str(), AVIO_FLAG_WRITE), "create");
    d.check(avformat_write_header(d.output.get(), nullptr), "write");
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
MpegWriter::~MpegWriter() = default;

// Making the frame writable may move it to a new buffer, so planes from an earlier call must not
// be reused. Rows are linesize bytes apart, which can be more than the width.
YuvPlanes MpegWriter::nextPicture() {
    AVFrame& frame = *impl_->picture;
    // The encoder may still hold the last picture for its B-frames.
    impl_->check(av_frame_make_writable(&frame), "encode");
    return {frame.data[0], frame.linesize[0], frame.data[1], frame.data[2], frame.linesize[1]};
}

void MpegWriter::writePicture() {
    Impl& d = *impl_;
    d.picture->pts = d.picturesWritten++;
    d.encode(*d.video, *d.videoStream, d.picture.get());
}

// Two values per sample, left and right: 1152 samples give a span of 2304. The block is not
// cleared, so the caller must fill all of it.
std::span<std::int16_t> MpegWriter::nextSound() {
    AVFrame& frame = *impl_->block;
    impl_->check(av_frame_make_writable(&frame), "encode");
    return {reinterpret_cast<std::int16_t*>(frame.data[0]),
            static_cast<std::size_t>(frame.nb_samples) * 2};
}

void MpegWriter::writeSound() {
    Impl& d = *impl_;
    // Stamped with the samples before this block: 0, 1152, 2304 and so on.
    d.block->pts = d.samplesWritten;
    d.samplesWritten += d.block->nb_samples;
    d.encode(*d.sound, *d.soundStream, d.block.get());
}

// Counts the blocks handed in so far: 100 blocks of 1152 samples are about 2.61 seconds.
double MpegWriter::soundSeconds() const {
    return static_cast<double>(impl_->samplesWritten) / kSampleRate;
}

// Both encoders are drained before the trailer, because they may still hold frames. The close is
// checked, since buffered data may fail to be written only then. The rename follows the close, and
// keep is set last, so a failure at any earlier step still removes the partial file.
void MpegWriter::finish() {
    Impl& d = *impl_;
    d.encode(*d.video, *d.videoStream, nullptr);
    d.encode(*d.sound, *d.soundStream, nullptr);
    d.check(av_write_trailer(d.output.get()), "write");
    d.check(avio_closep(&d.output->pb), "write");
    std::error_code error;
    std::filesystem::rename(d.partial.path, d.file, error);
    if (error) {
        throw MediaError("cannot write " + ffmpeg::quoted(d.file) + ": " + error.message());
    }
    d.partial.keep = true;
}

}  // namespace sample_video
