/*
 * Opens a media file with FFmpeg's libraries and copies what they report about its best audio
 * stream and its container into a plain struct. `opened` is set only once an audio stream was
 * found, so it is the field to check first.
 */
#include "tests/support/AudioProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace testsupport {

AudioProbe probeAudio(const std::filesystem::path& file) {
    AudioProbe probe;
    av_log_set_level(AV_LOG_ERROR);  // its guesses about durations are no test failure
    AVFormatContext* format = nullptr;
    // A failed open leaves nothing to close, as FFmpeg frees the context itself.
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return probe;
    }
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream& stream = *format->streams[index];
            const AVCodecParameters& codec = *stream.codecpar;
            probe.opened = true;
            probe.container = format->iformat->name;
            probe.codec = avcodec_get_name(codec.codec_id);
            probe.sampleRate = codec.sample_rate;
            probe.channels = codec.ch_layout.nb_channels;
            char layout[64] = {};
            if (av_channel_layout_describe(&codec.ch_layout, layout, sizeof layout) > 0) {
                probe.channelLayout = layout;
            }
            probe.bitRate =
                static_cast<long>(codec.bit_rate > 0 ? codec.bit_rate : format->bit_rate);
            // Stream durations count time-base ticks: 1600 ticks of 1/8000 s give 0.2 s. An
            // unknown one is negative and falls back to the container's, counted in 1/AV_TIME_BASE
            // s.
            probe.durationSeconds =
                stream.duration > 0
                    ? static_cast<double>(stream.duration) * av_q2d(stream.time_base)
                    : static_cast<double>(format->duration) / AV_TIME_BASE;
            const AVDictionaryEntry* tag = nullptr;
            // Passing the last tag back makes the search resume after it; a null result ends the
            // loop.
            while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) {
                probe.tags[tag->key] = tag->value;
            }
        }
    }
    avformat_close_input(&format);
    return probe;
}

}  // namespace testsupport
