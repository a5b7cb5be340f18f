#include "components/decoders/TrackLength.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace decoders {

namespace {

using platform::media::ffmpeg::StreamDecoder;

// Hands the track's packets to `visit` in file order while it asks for more.
template <typename Visit>
void readPackets(StreamDecoder& track, Visit visit) {
    const platform::media::ffmpeg::PacketPtr packet = platform::media::ffmpeg::allocatePacket();
    bool more = true;
    while (more && av_read_frame(&track.format(), packet.get()) >= 0) {
        if (packet->stream_index == track.stream().index) {
            more = visit(*packet);
        }
        av_packet_unref(packet.get());
    }
}

std::optional<std::int64_t> firstTimestamp(StreamDecoder& track) {
    std::optional<std::int64_t> first;
    readPackets(track, [&](const AVPacket& packet) {
        if (packet.pts != AV_NOPTS_VALUE) {
            first = packet.pts;
        }
        return false;
    });
    return first;
}

// Packets without a timestamp follow the one before.
std::int64_t endTimestamp(StreamDecoder& track) {
    std::int64_t end = 0;
    readPackets(track, [&](const AVPacket& packet) {
        end = packet.pts == AV_NOPTS_VALUE ? end + packet.duration
                                           : std::max(end, packet.pts + packet.duration);
        return true;
    });
    return end;
}

}  // namespace

double trackLengthSeconds(StreamDecoder& probe) {
    const AVStream& stream = probe.stream();
    const double secondsPerTick = av_q2d(stream.time_base);
    // As for the decoder: without a start from the container, the timestamps' zero.
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    const double declared = probe.durationSeconds();
    if (probe.format().duration_estimation_method != AVFMT_DURATION_FROM_BITRATE &&
        declared > 0.0) {
        // A declared duration counts from the first packet, or from zero when that lies before
        // (MP4's encoder delay). The sound starts later where FFmpeg drops an MP3's encoder
        // delay, which its Info frame's count of frames includes.
        const std::int64_t counted =
            std::max<std::int64_t>(firstTimestamp(probe).value_or(start), 0);
        return declared -
               static_cast<double>(std::max<std::int64_t>(start - counted, 0)) * secondsPerTick;
    }
    const double scanned = static_cast<double>(endTimestamp(probe) - start) * secondsPerTick;
    return scanned > 0.0 ? scanned : declared;
}

}  // namespace decoders
