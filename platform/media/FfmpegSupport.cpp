/*
 * Turns a media file into decoded frames of one stream, and wraps FFmpeg's allocations and error
 * codes as owning pointers and exceptions. The constructor opens the file, picks the stream and
 * readies its decoder, so a constructed object can be read at once. After that receive() pulls
 * frames and calls feedPacket() when the decoder runs short of input. The two share inputEnded_,
 * which is set at the end of the file and cleared by a successful seek().
 */
#include "platform/media/FfmpegSupport.h"

#include <array>
#include <mutex>
#include <new>

#include "platform/media/MediaError.h"

namespace platform::media::ffmpeg {

std::string errorText(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

std::string quoted(const std::filesystem::path& file) {
    std::string text(1, '\'');
    text += file.string();
    text += '\'';
    return text;
}

void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

FramePtr allocateFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) {
        throw std::bad_alloc();
    }
    return frame;
}

PacketPtr allocatePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) {
        throw std::bad_alloc();
    }
    return packet;
}

std::int64_t frameDuration(const AVFrame& frame) {
    // FFmpeg 6 renamed the field; Debian 12 ships 5.1.
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame.duration;
#else
    return frame.pkt_duration;
#endif
}

StreamDecoder::StreamDecoder(const std::filesystem::path& file, AVMediaType type, const char* kind,
                             int threads)
    : file_(file) {
    silenceLibraryLog();
    AVFormatContext* opened = nullptr;
    int rc = avformat_open_input(&opened, file.c_str(), nullptr, nullptr);
    // These two codes mean the content was not recognised, so they get a plain sentence; others,
    // such as a missing file, carry FFmpeg's own text.
    if (rc == AVERROR_INVALIDDATA || rc == AVERROR(EINVAL)) {
        throw MediaError("cannot open " + quoted(file_) +
                         ": it is not a sound or video file FFmpeg can read");
    }
    if (rc < 0) {
        throw MediaError("cannot open " + quoted(file_) + ": " + errorText(rc));
    }
    // Ownership starts only here: a failed avformat_open_input leaves no context to free, while
    // any throw below must close this one.
    format_.reset(opened);
    rc = avformat_find_stream_info(opened, nullptr);
    if (rc < 0) {
        throw MediaError("cannot read " + quoted(file_) + ": " + errorText(rc));
    }

    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        AVStream* candidate = opened->streams[i];
        // Embedded cover art is stored as a video stream, so without this test a song with a
        // picture would count as having a video track.
        const bool coverArt = (candidate->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (stream_ == nullptr && candidate->codecpar->codec_type == type && !coverArt) {
            stream_ = candidate;
        } else {
            candidate->discard = AVDISCARD_ALL;  // the demuxer then drops their packets early
        }
    }
    if (stream_ == nullptr) {
        throw MediaError(quoted(file_) + " has no " + kind);
    }

    const AVCodecID codecId = stream_->codecpar->codec_id;
    const AVCodec* decoder = avcodec_find_decoder(codecId);
    if (decoder == nullptr) {
        throw MediaError("cannot decode the " + std::string(kind) + " of " + quoted(file_) +
                         ": FFmpeg has no decoder for " + avcodec_get_name(codecId));
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_) {
        throw std::bad_alloc();
    }
    rc = avcodec_parameters_to_context(codec_.get(), stream_->codecpar);
    if (rc >= 0) {
        codec_->pkt_timebase = stream_->time_base;
        codec_->thread_count = threads;
        rc = avcodec_open2(codec_.get(), decoder, nullptr);
    }
    // Catches both a failed parameter copy, after which the open is skipped, and a failed open.
    if (rc < 0) {
        throw MediaError("cannot decode the " + std::string(kind) + " of " + quoted(file_) + ": " +
                         errorText(rc));
    }
    packet_ = allocatePacket();
}

double StreamDecoder::durationSeconds() const {
    // Stream durations count time base ticks, the container's count microseconds: 441000 ticks of
    // 1/44100 s and 10000000 / AV_TIME_BASE both give 10 s.
    if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0) {
        return static_cast<double>(stream_->duration) * av_q2d(stream_->time_base);
    }
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
        return static_cast<double>(format_->duration) / AV_TIME_BASE;
    }
    return 0.0;
}

// Asks for a frame before feeding, since one packet may hold several frames, or none that is ready
// yet.
bool StreamDecoder::receive(AVFrame& frame) {
    for (;;) {
        const int rc = avcodec_receive_frame(codec_.get(), &frame);
        if (rc == 0) {
            return true;
        }
        if (rc == AVERROR_EOF) {
            return false;
        }
        if (rc == AVERROR(EAGAIN)) {
            if (inputEnded_) {
                return false;  // a decoder must not ask for input once drained; don't spin
            }
            feedPacket();
        }
        // Any other code is a frame that failed to decode: libavcodec has consumed its
        // input, so asking again moves on.
    }
}

void StreamDecoder::feedPacket() {
    for (;;) {
        const int rc = av_read_frame(format_.get(), packet_.get());
        if (rc == AVERROR_EOF) {
            avcodec_send_packet(codec_.get(), nullptr);  // drain the frames the decoder holds
            inputEnded_ = true;
            return;
        }
        if (rc < 0) {
            throw MediaError("cannot read " + quoted(file_) + ": " + errorText(rc));
        }
        if (packet_->stream_index == stream_->index) {
            break;
        }
        // Packets of other streams can still arrive despite the discard setting, and each must be
        // released before packet_ is reused.
        av_packet_unref(packet_.get());
    }
    // A refused packet is corrupt data: skip it. EAGAIN cannot come back here, as we only
    // feed once the decoder has handed out everything it had.
    avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
}

bool StreamDecoder::seek(std::int64_t timestamp) {
    // The target is also the upper limit, so the landing point is not after it. On failure the
    // decoder and inputEnded_ stay untouched.
    if (avformat_seek_file(format_.get(), stream_->index, INT64_MIN, timestamp, timestamp, 0) < 0) {
        return false;
    }
    // Drops frames from the old position and ends draining; otherwise a decoder that had reached
    // the end would keep reporting it.
    avcodec_flush_buffers(codec_.get());
    inputEnded_ = false;
    return true;
}

}  // namespace platform::media::ffmpeg
