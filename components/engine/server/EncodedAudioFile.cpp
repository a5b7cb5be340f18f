/*
 * Encodes PCM into a compressed audio file through FFmpeg: integer samples are converted to the
 * encoder's sample format, gathered in one reused frame, encoded and handed to the container's
 * writer. The constructor does all the setup up to the header and cover, opening the encoder first
 * because the stream, frame and converter take their parameters from it. The caller then delivers
 * PCM as inputFormat() describes it, since the rate or layout may differ from what was asked,
 * through write(), and ends with finish(), which flushes the last samples and writes the trailer.
 */
#include "components/engine/server/EncodedAudioFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "components/engine/server/AvioOutput.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace xevo {

namespace ff = platform::media::ffmpeg;
using platform::media::MediaError;

namespace {

// For encoders that take any frame size.
constexpr int kVariableFrameSamples = 1024;

// The list ends with 0, and no list means that the wanted rate is kept. With 48000, 24000 and
// 16000 on offer, 44100 gives 48000, which is 3900 away. On a tie the earlier entry stays, as only
// a strictly nearer one replaces it.
int nearestRate(const AVCodec& encoder, int wanted) {
    if (encoder.supported_samplerates == nullptr) {
        return wanted;
    }
    int best = encoder.supported_samplerates[0];
    for (const int* rate = encoder.supported_samplerates; *rate != 0; ++rate) {
        if (std::abs(*rate - wanted) < std::abs(best - wanted)) {
            best = *rate;
        }
    }
    return best;
}

// Every width other than 32 is read as 16-bit samples.
AVSampleFormat inputSampleFormat(int bits) {
    return bits == 32 ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16;
}

// The encoder's format of the input's own width where it has one (FLAC, ALAC, Opus), so
// integers pass as they are; else its first (the float encoders).
AVSampleFormat encoderSampleFormat(const AVCodec& encoder, int inputBits) {
    const AVSampleFormat packed = inputSampleFormat(inputBits);
    const AVSampleFormat planar = av_get_planar_sample_fmt(packed);
    // The encoder's own order decides when it lists both the packed and the planar form.
    // openEncoder has already refused an encoder without a list.
    for (const AVSampleFormat* format = encoder.sample_fmts; *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        if (*format == packed || *format == planar) {
            return *format;
        }
    }
    return encoder.sample_fmts[0];
}

struct DictionaryFreer {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};
using Dictionary = std::unique_ptr<AVDictionary, DictionaryFreer>;

// No options give a null dictionary, which FFmpeg takes as an empty one. A repeated key keeps its
// last value.
Dictionary dictionaryOf(const Options& options) {
    AVDictionary* dictionary = nullptr;
    for (const auto& [key, value] : options) {
        av_dict_set(&dictionary, key.c_str(), value.c_str(), 0);
    }
    return Dictionary(dictionary);
}

// What an option the FFmpeg component did not know leaves behind after it opened.
void refuseUnknown(const Dictionary& left, const std::string& component) {
    // An empty key with AV_DICT_IGNORE_SUFFIX matches whatever entry comes first, so this finds
    // one exactly when something is left.
    if (const AVDictionaryEntry* entry =
            av_dict_get(left.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        throw MediaError(component + " has no option " + entry->key);
    }
}

// The speakers the input names, when `named`; else the usual layout for the count, into
// which the decoder then mixes.
void setLayout(platform::media::PcmFormat input, bool named, AVChannelLayout& layout) {
    // The mask must also name as many speakers as there are channels: a six-speaker mask on a
    // stereo input falls through to plain stereo.
    if (named && input.channelMask != 0 &&
        av_channel_layout_from_mask(&layout, input.channelMask) == 0 &&
        layout.nb_channels == input.channels) {
        return;
    }
    // The mask may have filled the layout before the count was found not to match.
    av_channel_layout_uninit(&layout);
    av_channel_layout_default(&layout, input.channels);
}

// A context for `encoder` opened with the input's rate, depth and layout; FFmpeg's error, with
// `options` holding what the encoder left unused.
int openCodec(ff::CodecContextPtr& context, const AVCodec& encoder, const EncodedFormat& format,
              platform::media::PcmFormat input, bool namedLayout, bool globalHeader,
              Dictionary& options) {
    // Frees the context of a failed earlier attempt, so a second try starts clean. After a failure
    // the new context stays, and the caller reads its rate for the message.
    context.reset(avcodec_alloc_context3(&encoder));
    if (!context) {
        throw std::bad_alloc();
    }
    AVCodecContext& codec = *context;
    codec.sample_rate = nearestRate(encoder, input.sampleRate);
    codec.sample_fmt = encoderSampleFormat(encoder, input.bitsPerSample);
    // Tells the encoder that 24 of the 32 bits carry sound. Float formats are four bytes wide too,
    // so they get the same value.
    if (av_get_bytes_per_sample(codec.sample_fmt) == 4 && input.bitsPerSample == 32) {
        codec.bits_per_raw_sample = 24;
    }
    setLayout(input, namedLayout, codec.ch_layout);
    codec.bit_rate = format.bitRate;
    // One tick is one sample, which lets sendFilledFrame count timestamps in samples.
    codec.time_base = AVRational{1, codec.sample_rate};
    if (globalHeader) {
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    options = dictionaryOf(format.encoderOptions);
    // avcodec_open2 frees the dictionary it is given and puts a new one in its place, so ownership
    // is let go before the call and taken back after it, on failure as well.
    AVDictionary* left = options.release();
    const int rc = avcodec_open2(&codec, &encoder, &left);
    options.reset(left);
    return rc;
}

}  // namespace

// The file must be closed while the context still holds it. avio_closep accepts a null pb, as when
// setup failed before the file was opened. A close error is lost here; finish() is where it gets
// reported.
void EncodedAudioFile::OutputCloser::operator()(AVFormatContext* context) const {
    avio_closep(&context->pb);
    avformat_free_context(context);
}

void EncodedAudioFile::ConverterFreer::operator()(SwrContext* context) const {
    swr_free(&context);
}

// The FFmpeg objects go into members with their own deleters as soon as they exist, so a throw
// halfway releases them although the destructor does not run.
EncodedAudioFile::EncodedAudioFile(const std::filesystem::path& file, const EncodedFormat& format,
                                   platform::media::PcmFormat input)
    : file_(file),
      inputBits_(input.bitsPerSample),
      speakersNamed_(input.channelMask != 0),
      frame_(ff::allocateFrame()),
      packet_(ff::allocatePacket()) {
    ff::silenceLibraryLog();
    AVFormatContext* output = nullptr;
    int rc = avformat_alloc_output_context2(&output, nullptr, format.muxer, file_.c_str());
    if (rc < 0) {
        fail("FFmpeg has no " + std::string(format.muxer) + " writer", rc);
    }
    output_.reset(output);
    // No "Lavf" encoder name in the file's tags: they are the song's.
    output->flags |= AVFMT_FLAG_BITEXACT;
    // Adds the sound stream, so it comes before the cover's and its metadata can be set below.
    openEncoder(format, input);
    openConverter();
    // Streams must be declared before the header is written; the picture itself can only follow
    // after it.
    if (format.cover) {
        addCoverStream(*format.cover);
    }

    AVDictionary** metadata = format.metadataOnStream ? &stream_->metadata : &output->metadata;
    for (const auto& [key, value] : format.metadata) {
        av_dict_set(metadata, key.c_str(), value.c_str(), 0);
    }
    // Opening truncates the file, so it waits until the encoder and converter have been accepted;
    // a refused format leaves an existing file as it was.
    output->pb = openForWriting(file_);
    // These bytes go in front of whatever the container's writer puts first.
    if (!format.leadingBytes.empty()) {
        avio_write(output->pb, format.leadingBytes.data(),
                   static_cast<int>(format.leadingBytes.size()));
        checkWritten(*output->pb, file_);
    }
    Dictionary muxerOptions = dictionaryOf(format.muxerOptions);
    // Ownership passes through the call as in openCodec.
    AVDictionary* left = muxerOptions.release();
    rc = avformat_write_header(output, &left);
    muxerOptions.reset(left);
    if (rc < 0) {
        throwCannotWrite(file_, rc);
    }
    refuseUnknown(muxerOptions, format.muxer);
    if (format.cover) {
        writeCover(*format.cover);
    }
}

// Releases without flushing: samples still in the frame or the encoder are lost unless finish()
// ran.
EncodedAudioFile::~EncodedAudioFile() = default;

void EncodedAudioFile::openEncoder(const EncodedFormat& format, platform::media::PcmFormat input) {
    const int channels = input.channels;
    const AVCodec* encoder = avcodec_find_encoder_by_name(format.encoder);
    if (encoder == nullptr || encoder->sample_fmts == nullptr) {
        throw MediaError("FFmpeg has no " + std::string(format.encoder) + " encoder");
    }
    // The container decides whether the codec's setup data belongs in its header instead of in the
    // packets.
    const bool globalHeader = (output_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    Dictionary options;
    int rc = openCodec(codec_, *encoder, format, input, true, globalHeader, options);
    // An encoder may refuse the speakers named (libopus takes only Vorbis's layouts).
    if (rc < 0 && input.channelMask != 0) {
        // Without a mask the first attempt already used the usual layout, so a retry would change
        // nothing. The error reported below is then this attempt's.
        rc = openCodec(codec_, *encoder, format, input, false, globalHeader, options);
    }
    // Taken only now, because the retry replaces the context and would leave an earlier reference
    // dangling.
    AVCodecContext& codec = *codec_;
    if (rc < 0) {
        fail(std::string(format.encoder) + " cannot encode " + std::to_string(codec.sample_rate) +
                 " Hz, " + std::to_string(channels) + " channels at " +
                 std::to_string(format.bitRate / 1000) + " kbit/s",
             rc);
    }
    refuseUnknown(options, format.encoder);
    stream_ = avformat_new_stream(output_.get(), nullptr);
    if (stream_ == nullptr) {
        throw std::bad_alloc();
    }
    // Only a proposal: writing the header may choose another time base, which is why encode()
    // rescales each packet.
    stream_->time_base = codec.time_base;
    rc = avcodec_parameters_from_context(stream_->codecpar, &codec);
    if (rc < 0) {
        fail("cannot set up " + ff::quoted(file_), rc);
    }

    const bool variable = (encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    // An encoder with a fixed size, say 1152, must get exactly that many samples in each frame but
    // the last; the others report 0 or carry the variable flag.
    frameSamples_ = codec.frame_size > 0 && !variable ? codec.frame_size : kVariableFrameSamples;
    frame_->format = codec.sample_fmt;
    frame_->sample_rate = codec.sample_rate;
    frame_->nb_samples = frameSamples_;
    av_channel_layout_copy(&frame_->ch_layout, &codec.ch_layout);
    if (av_frame_get_buffer(frame_.get(), 0) < 0) {
        throw std::bad_alloc();
    }
}

void EncodedAudioFile::openConverter() {
    // Format and layout only: the decoder already delivers the encoder's rate.
    SwrContext* converter = nullptr;
    AVCodecContext& codec = *codec_;  // FFmpeg 5.1 takes the layouts as non-const
    int rc = swr_alloc_set_opts2(&converter, &codec.ch_layout, codec.sample_fmt, codec.sample_rate,
                                 &codec.ch_layout, inputSampleFormat(inputBits_), codec.sample_rate,
                                 0, nullptr);
    // Owned before the result is checked, so an error below still frees it.
    converter_.reset(converter);
    if (rc >= 0) {
        rc = swr_init(converter);
    }
    if (rc < 0) {
        fail("cannot convert samples for " + ff::quoted(file_), rc);
    }
}

void EncodedAudioFile::addCoverStream(const tags::CoverArt& cover) {
    coverStream_ = avformat_new_stream(output_.get(), nullptr);
    if (coverStream_ == nullptr) {
        throw std::bad_alloc();
    }
    coverStream_->disposition = AV_DISPOSITION_ATTACHED_PIC;
    coverStream_->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    // Any type other than image/png is labelled as JPEG.
    coverStream_->codecpar->codec_id =
        cover.mimeType == "image/png" ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG;
    // FFmpeg's writers refuse a picture without its size.
    coverStream_->codecpar->width = std::max(cover.width, 1);
    coverStream_->codecpar->height = std::max(cover.height, 1);
}

void EncodedAudioFile::writeCover(const tags::CoverArt& cover) {
    ff::PacketPtr picture = ff::allocatePacket();
    if (av_new_packet(picture.get(), static_cast<int>(cover.data.size())) < 0) {
        throw std::bad_alloc();
    }
    std::copy(cover.data.begin(), cover.data.end(), picture->data);
    picture->stream_index = coverStream_->index;
    picture->flags |= AV_PKT_FLAG_KEY;
    // Unlike av_interleaved_write_frame, this leaves the packet with the caller, and the smart
    // pointer frees it.
    const int rc = av_write_frame(output_.get(), picture.get());
    if (rc < 0) {
        throwCannotWrite(file_, rc);
    }
}

platform::media::PcmFormat EncodedAudioFile::inputFormat() const {
    // Otherwise the decoder keeps the source's layout unmixed, so lossless sound stays exact.
    const AVChannelLayout& layout = codec_->ch_layout;
    // The mask is one member of a union and holds speakers only when the layout is in native
    // order.
    const bool named = speakersNamed_ && layout.order == AV_CHANNEL_ORDER_NATIVE;
    return {codec_->sample_rate, layout.nb_channels, inputBits_, named ? layout.u.mask : 0};
}

// Fills the frame across calls and sends it whenever it is full. With frames of 1152 and 1000
// already filled, 400 more samples per channel are split: 152 complete the frame and 248 start the
// next. Trailing bytes that make no whole PCM frame are not kept for the next call, so each call
// must end on a frame boundary.
void EncodedAudioFile::write(std::span<const std::uint8_t> pcm) {
    const auto frameBytes = static_cast<std::size_t>(inputFormat().bytesPerFrame());
    const bool planar = av_sample_fmt_is_planar(codec_->sample_fmt) != 0;
    const int sampleBytes = av_get_bytes_per_sample(codec_->sample_fmt);
    const int channels = codec_->ch_layout.nb_channels;
    while (pcm.size() >= frameBytes) {
        // The encoder may still hold a reference to the buffer last sent; in that case the frame
        // gets a buffer of its own before new samples overwrite it. Once filling has begun nobody
        // else shares it.
        if (filled_ == 0 && av_frame_make_writable(frame_.get()) < 0) {
            throw std::bad_alloc();
        }
        const int room = frameSamples_ - filled_;
        const int count = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(room), pcm.size() / frameBytes));
        std::array<std::uint8_t*, AV_NUM_DATA_POINTERS> into{};
        const int planes = planar ? channels : 1;
        // Planar data has one channel per plane, packed data has them all in one. After 1000
        // stereo samples of 4 bytes the next goes at byte 4000 of each plane, or at byte 8000 of
        // the packed one.
        const int offset = filled_ * sampleBytes * (planar ? 1 : channels);
        for (int p = 0; p < planes; ++p) {
            into[static_cast<std::size_t>(p)] = frame_->extended_data[p] + offset;
        }
        const std::uint8_t* from = pcm.data();
        // Both sides run at the same rate, so as many samples must come out as went in.
        if (swr_convert(converter_.get(), into.data(), count, &from, count) != count) {
            throw MediaError("cannot convert samples for " + ff::quoted(file_));
        }
        filled_ += count;
        pcm = pcm.subspan(static_cast<std::size_t>(count) * frameBytes);
        if (filled_ == frameSamples_) {
            sendFilledFrame();
        }
    }
}

void EncodedAudioFile::sendFilledFrame() {
    // The encoder pads a short last frame itself.
    frame_->nb_samples = filled_;
    // Frames of 1152 samples are stamped 0, 1152, 2304 and so on.
    frame_->pts = nextPts_;
    nextPts_ += filled_;
    encode(frame_.get());
    // The full size must be back before the next av_frame_make_writable, which sizes a new buffer
    // by nb_samples.
    frame_->nb_samples = frameSamples_;
    filled_ = 0;
}

// Sends one frame, or null to start draining, then takes every packet that is ready; a frame may
// yield none or several.
void EncodedAudioFile::encode(const AVFrame* frame) {
    int rc = avcodec_send_frame(codec_.get(), frame);
    if (rc < 0) {
        fail("cannot encode " + ff::quoted(file_), rc);
    }
    while ((rc = avcodec_receive_packet(codec_.get(), packet_.get())) == 0) {
        // For example, 1152 ticks of 1/48000 s become 24 in a stream that counts milliseconds.
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // Takes over the packet's data and leaves the packet blank, ready for the next round.
        rc = av_interleaved_write_frame(output_.get(), packet_.get());
        if (rc < 0) {
            throwCannotWrite(file_, rc);
        }
    }
    // EAGAIN means that the encoder wants more input, EOF that it is drained; both end the loop
    // normally.
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
        fail("cannot encode " + ff::quoted(file_), rc);
    }
}

// The order matters: the partial frame goes in before the drain, and the last packets before the
// trailer. Call it once, after the last write(), as a drained encoder accepts no more frames.
void EncodedAudioFile::finish() {
    if (filled_ > 0) {
        sendFilledFrame();
    }
    encode(nullptr);
    const int rc = av_write_trailer(output_.get());
    if (rc < 0) {
        throwCannotWrite(file_, rc);
    }
    // Closing here rather than in the destructor lets a late write error, such as a full disk,
    // reach the caller.
    closeWritten(output_->pb, file_);
}

void EncodedAudioFile::fail(const std::string& what, int code) const {
    throw MediaError(what + ": " + ff::errorText(code));
}

}  // namespace xevo
