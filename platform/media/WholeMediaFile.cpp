#include "platform/media/WholeMediaFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

extern "C" {
#include <libavutil/crc.h>
}

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MpegAudioHeader.h"
#include "platform/media/OggEnding.h"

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

// A FLAC frame ends with the CRC-16 of what precedes it, so the CRC of the whole frame is 0.
bool wholeFlacFrame(const AVPacket& packet) {
    const AVCRC* table = av_crc_get_table(AV_CRC_16_ANSI);
    return av_crc(table, 0, packet.data, static_cast<std::size_t>(packet.size)) == 0;
}

// An MPEG audio frame's length follows from its header: bit rate, sample rate, padding.
bool wholeMpegAudioFrame(const AVPacket& packet) {
    if (packet.size < 4) {
        return true;
    }
    const auto header = parseMpegAudioHeader({packet.data, static_cast<std::size_t>(packet.size)});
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

bool reachesDeclaredLength(double seconds, double declaredSeconds) {
    // Decoders may hand out a little less than the container's figure (priming, padding).
    constexpr double kMissingShare = 0.02;
    constexpr double kMissingSeconds = 0.2;
    return seconds >= declaredSeconds * (1 - kMissingShare) - kMissingSeconds;
}

namespace {

// What one demux pass over a file's sound track finds, without decoding.
struct PacketScan {
    bool whole = false;          // every packet read, each frame as long as its header says
    double seconds = 0;          // from the first packet to the end of the last
    double declaredSeconds = 0;  // 0: the header declares no length
    bool selfDelimited = false;  // MP3 or ADTS: frames that say their own lengths
    bool ogg = false;
};

// `declaredIsEnough`: a header that declares a length ends the scan before the first packet.
std::optional<PacketScan> scanPackets(const std::filesystem::path& file, bool declaredIsEnough) {
    ffmpeg::silenceLibraryLog();
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, file.c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    const ffmpeg::FormatContextPtr format(opened);
    AVStream* stream = soundTrack(*format);
    if (stream == nullptr) {
        return std::nullopt;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        format->streams[i]->discard =
            format->streams[i] == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    PacketScan scan;
    scan.declaredSeconds =
        static_cast<double>(declaredLength(*format, *stream)) * av_q2d(stream->time_base);
    if (declaredIsEnough && scan.declaredSeconds > 0) {
        return scan;
    }
    const bool adts = std::strcmp(format->iformat->name, "aac") == 0;
    const bool mpegAudio = std::strcmp(format->iformat->name, "mp3") == 0;
    const bool flac = std::strcmp(format->iformat->name, "flac") == 0;
    scan.selfDelimited = adts || mpegAudio;
    scan.ogg = std::strcmp(format->iformat->name, "ogg") == 0;
    const auto packet = ffmpeg::allocatePacket();
    std::int64_t first = AV_NOPTS_VALUE;
    std::int64_t end = AV_NOPTS_VALUE;
    std::int64_t summed = 0;  // for streams without timestamps (ADTS)
    bool framesWhole = true;
    int rc = 0;
    while ((rc = av_read_frame(format.get(), packet.get())) >= 0) {
        if (packet->stream_index == stream->index) {
            const bool corrupt = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
            if (corrupt || (adts && !wholeAdtsFrame(*packet)) ||
                (mpegAudio && !wholeMpegAudioFrame(*packet)) ||
                (flac && !wholeFlacFrame(*packet))) {
                framesWhole = false;
            }
            const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (at != AV_NOPTS_VALUE) {
                first = first == AV_NOPTS_VALUE ? at : std::min(first, at);
                end = std::max(end == AV_NOPTS_VALUE ? at : end, at + packet->duration);
            }
            summed += std::max<std::int64_t>(packet->duration, 0);
        }
        av_packet_unref(packet.get());
    }
    scan.whole = framesWhole && rc == AVERROR_EOF;
    const std::int64_t span = end != AV_NOPTS_VALUE ? end - first : summed;
    scan.seconds = static_cast<double>(span) * av_q2d(stream->time_base);
    return scan;
}

}  // namespace

std::optional<double> wholeSoundSeconds(const std::filesystem::path& file) {
    const auto scan = scanPackets(file, false);
    // FFmpeg reads a cut Ogg stream to its last whole page and declares that length.
    if (!scan || !scan->whole || (scan->ogg && oggEnding(file) == OggEnding::CutShort)) {
        return std::nullopt;
    }
    // Nothing declared: frames that were each whole are all there is to go by. A container
    // whose header lost its length (an ASF file cut short) cannot be trusted.
    const bool whole =
        scan->declaredSeconds <= 0
            ? scan->selfDelimited
            : scan->seconds > 0 && reachesDeclaredLength(scan->seconds, scan->declaredSeconds);
    return whole ? std::optional<double>(scan->seconds) : std::nullopt;
}

bool packetsReachDeclaredEnd(const std::filesystem::path& file) {
    return wholeSoundSeconds(file).has_value();
}

std::optional<double> soundSeconds(const std::filesystem::path& file) {
    const auto scan = scanPackets(file, true);
    if (!scan) {
        return std::nullopt;
    }
    const double seconds = scan->declaredSeconds > 0 ? scan->declaredSeconds : scan->seconds;
    return seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

bool sameLength(double seconds, double otherSeconds) {
    return reachesDeclaredLength(seconds, otherSeconds) &&
           reachesDeclaredLength(otherSeconds, seconds);
}

}  // namespace platform::media
