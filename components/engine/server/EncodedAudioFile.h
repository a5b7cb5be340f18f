#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/tags/SongTags.h"
#include "components/engine/server/PcmTarget.h"
#include "platform/media/FfmpegSupport.h"

struct SwrContext;

namespace xevo {

using Options = std::vector<std::pair<std::string, std::string>>;

struct EncodedFormat {
    const char* muxer;    // FFmpeg's short name: "asf", "rm", "adts", "flac", "ipod", "ogg"
    const char* encoder;  // "wmav2", "ac3", "aac", "flac", "alac", "libopus", "libvorbis"
    long bitRate;         // bit/s; 0 where the options set the quality
    Options metadata;
    // Written before the container's own header: a tag the muxer cannot write itself.
    std::vector<std::uint8_t> leadingBytes;
    Options encoderOptions{};
    Options muxerOptions{};
    // Ogg keeps its comments in the stream's header, not the container's.
    bool metadataOnStream = false;
    // An attached picture, which the FLAC and MP4 writers put in their own cover blocks.
    std::optional<tags::CoverArt> cover{};
};

// 16 or 32-bit PCM encoded by an FFmpeg encoder into a container, streamed frame by frame
// through buffers allocated once.
class EncodedAudioFile : public PcmTarget {
  public:
    // Throws platform::media::MediaError when the file cannot be created or FFmpeg refuses the
    // format. A rate the encoder lacks is replaced by the nearest one it has.
    // 32-bit input reaches an encoder that has 32-bit samples as 24-bit sound.
    EncodedAudioFile(const std::filesystem::path& file, const EncodedFormat& format,
                     platform::media::PcmFormat input);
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

    void openEncoder(const EncodedFormat& format, platform::media::PcmFormat input);
    void openConverter();
    void addCoverStream(const tags::CoverArt& cover);
    void writeCover(const tags::CoverArt& cover);
    void sendFilledFrame();
    void encode(const AVFrame* frame);
    [[noreturn]] void fail(const std::string& what, int code) const;

    std::filesystem::path file_;
    std::unique_ptr<AVFormatContext, OutputCloser> output_;
    platform::media::ffmpeg::CodecContextPtr codec_;
    AVStream* stream_ = nullptr;
    AVStream* coverStream_ = nullptr;
    int inputBits_ = 16;
    // The input named its speakers: the decoder is then told the layout the encoder took.
    bool speakersNamed_ = false;
    std::unique_ptr<SwrContext, ConverterFreer> converter_;
    platform::media::ffmpeg::FramePtr frame_;
    platform::media::ffmpeg::PacketPtr packet_;
    int frameSamples_ = 0;
    int filled_ = 0;  // samples of frame_ already converted
    std::int64_t nextPts_ = 0;
};

}  // namespace xevo
