#pragma once

// Plumbing shared by the FFmpeg users of platform_media. Private to the library and its tools:
// the public headers of platform/media do not expose FFmpeg.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace platform::media::ffmpeg {

struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecContextFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// av_err2str without its compound literal.
std::string errorText(int code);
// The file as our error sentences name it: 'name'.
std::string quoted(const std::filesystem::path& file);

// Keeps FFmpeg's own log off stderr: our errors reach the user as MediaError sentences.
// Every entry point into FFmpeg calls it; only the first call acts.
void silenceLibraryLog();

FramePtr allocateFrame();
PacketPtr allocatePacket();

// Duration of a decoded frame in its stream's time base, 0 when unknown.
std::int64_t frameDuration(const AVFrame& frame);

// The first stream of one kind in a file, opened for decoding and read packet by packet:
// the demux-decode loop both decoders share. Corrupt packets are skipped.
class StreamDecoder {
  public:
    // kind names the stream in messages ("sound track", "video track"); threads is how many the
    // decoder may use, 0 for FFmpeg's choice by the cores. Every count decodes the same pixels.
    // Throws MediaError when the file cannot be opened, has no such stream or no decoder for it.
    StreamDecoder(const std::filesystem::path& file, AVMediaType type, const char* kind,
                  int threads = 0);

    // The next decoded frame in presentation order; false at the end of the stream.
    // Throws MediaError on a read error of the file.
    bool receive(AVFrame& frame);
    // Seeks to the key frame at or before `timestamp` (stream time base); false when the
    // container cannot go there.
    bool seek(std::int64_t timestamp);

    const std::filesystem::path& file() const { return file_; }
    AVFormatContext& format() { return *format_; }
    AVStream& stream() { return *stream_; }
    // Stream duration in seconds, else the container's, else 0.
    double durationSeconds() const;

  private:
    void feedPacket();

    std::filesystem::path file_;
    FormatContextPtr format_;
    AVStream* stream_ = nullptr;
    CodecContextPtr codec_;
    PacketPtr packet_;
    bool inputEnded_ = false;
};

}  // namespace platform::media::ffmpeg
