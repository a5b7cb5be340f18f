#include "platform/media/WholeMediaFile.h"

#include <algorithm>
#include <cstring>

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MpegAudioHeader.h"

namespace platform::media {

namespace {

constexpr int kAdtsHeaderBytes = 7;

AVStream* soundTrack(AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
            (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
            return stream;
        }
    }
    return nullptr;
}

// An ADTS frame names its own length, header included.
bool wholeAdtsFrame(const AVPacket& packet) {
    if (packet.size < kAdtsHeaderBytes || packet.data[0] != 0xFF ||
        (packet.data[1] & 0xF6) != 0xF0) {
        return true;  // not a frame with a header: nothing to hold it to
    }
    const int length =
        ((packet.data[3] & 0x03) << 11) | (packet.data[4] << 3) | (packet.data[5] >> 5);
    return length == packet.size;
}

// An MPEG audio frame's length follows from its header: bit rate, sample rate, padding.
bool wholeMpegAudioFrame(const AVPacket& packet) {
    if (packet.size < 4) {
        return true;
    }
    const auto header = ParseMpegAudioHeader({packet.data, static_cast<std::size_t>(packet.size)});
    // Free-format or reserved values give no length to hold the frame to.
    return !header || header->frameLength() == packet.size;
}

// The declared length in the stream's time base; 0 when the header declares none.
std::int64_t declaredLength(const AVFormatContext& format, const AVStream& stream) {
    if (stream.duration > 0) {
        return stream.duration;
    }
    if (format.duration > 0) {
        return av_rescale_q(format.duration, AVRational{1, AV_TIME_BASE}, stream.time_base);
    }
    return 0;
}

}  // namespace

bool ReachesDeclaredLength(double seconds, double declaredSeconds) {
    // Decoders may hand out a little less than the container's figure (priming, padding).
    constexpr double kMissingShare = 0.02;
    constexpr double kMissingSeconds = 0.2;
    return seconds >= declaredSeconds * (1 - kMissingShare) - kMissingSeconds;
}

bool PacketsReachDeclaredEnd(const std::filesystem::path& file) {
    ffmpeg::silenceLibraryLog();
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    const ffmpeg::FormatContextPtr format(opened);
    AVStream* stream = soundTrack(*format);
    if (stream == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        format->streams[i]->discard =
            format->streams[i] == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    // Streams of frames that say their own lengths; other containers declare a length.
    const bool adts = std::strcmp(format->iformat->name, "aac") == 0;
    const bool mpegAudio = std::strcmp(format->iformat->name, "mp3") == 0;
    const auto packet = ffmpeg::allocatePacket();
    std::int64_t first = AV_NOPTS_VALUE;
    std::int64_t end = AV_NOPTS_VALUE;
    int rc = 0;
    while ((rc = av_read_frame(format.get(), packet.get())) >= 0) {
        if (packet->stream_index == stream->index) {
            const bool corrupt = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
            if (corrupt || (adts && !wholeAdtsFrame(*packet)) ||
                (mpegAudio && !wholeMpegAudioFrame(*packet))) {
                return false;
            }
            const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (at != AV_NOPTS_VALUE) {
                first = first == AV_NOPTS_VALUE ? at : std::min(first, at);
                end = std::max(end == AV_NOPTS_VALUE ? at : end, at + packet->duration);
            }
        }
        av_packet_unref(packet.get());
    }
    if (rc != AVERROR_EOF) {
        return false;
    }
    const std::int64_t declared = declaredLength(*format, *stream);
    if (declared == 0) {
        // Nothing declared: frames that were each whole are all there is to go by. A container
        // whose header lost its length (an ASF file cut short) cannot be trusted.
        return adts || mpegAudio;
    }
    if (end == AV_NOPTS_VALUE) {
        return false;
    }
    const double seconds = static_cast<double>(end - first) * av_q2d(stream->time_base);
    const double declaredSeconds = static_cast<double>(declared) * av_q2d(stream->time_base);
    return ReachesDeclaredLength(seconds, declaredSeconds);
}

}  // namespace platform::media
