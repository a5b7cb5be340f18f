#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "components/engine/server/PcmTarget.h"
#include "platform/media/FfmpegSupport.h"

struct SwrContext;

namespace xevo {

struct EncodedFormat {
    const char* muxer;    // FFmpeg's short name: "asf", "rm", "adts"
    const char* encoder;  // "wmav2", "ac3", "aac"
    long bitRate;         // bit/s
    std::vector<std::pair<std::string, std::string>> metadata;
    // Written before the container's own header: a tag the muxer cannot write itself.
    std::vector<std::uint8_t> leadingBytes;
};

// 16-bit PCM encoded by an FFmpeg encoder into a container, streamed frame by frame through
// buffers allocated once.
class EncodedAudioFile : public PcmTarget {
  public:
    // Throws platform::media::MediaError when the file cannot be created or FFmpeg refuses the
    // format. A rate the encoder lacks is replaced by the nearest one it has.
    EncodedAudioFile(const std::filesystem::path& file, const EncodedFormat& format, int sampleRate,
                     int channels);
    ~EncodedAudioFile() override;
    EncodedAudioFile(const EncodedAudioFile&) = delete;
    EncodedAudioFile& operator=(const EncodedAudioFile&) = delete;

    platform::media::PcmFormat inputFormat() const override;
    void write(std::span<const std::uint8_t> pcm) override;
    void finish() override;

  private:
    struct OutputCloser {
        void operator()(AVFormatContext* context) const;
    };
    struct ConverterFreer {
        void operator()(SwrContext* context) const;
    };

    void openEncoder(const EncodedFormat& format, int sampleRate, int channels);
    void openConverter();
    void sendFilledFrame();
    void encode(const AVFrame* frame);
    [[noreturn]] void fail(const std::string& what, int code) const;

    std::filesystem::path file_;
    std::unique_ptr<AVFormatContext, OutputCloser> output_;
    platform::media::ffmpeg::CodecContextPtr codec_;
    AVStream* stream_ = nullptr;
    std::unique_ptr<SwrContext, ConverterFreer> converter_;
    platform::media::ffmpeg::FramePtr frame_;
    platform::media::ffmpeg::PacketPtr packet_;
    int frameSamples_ = 0;
    int filled_ = 0;  // samples of frame_ already converted
    std::int64_t nextPts_ = 0;
};

}  // namespace xevo
