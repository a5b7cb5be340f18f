#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/PcmFormat.h"

namespace decoders {

// One song opened by a decoder plug-in: 16-bit PCM at the source's rate (one or two channels).
// Positions are given in units of the encoded file's size spread evenly over the song's length,
// as the plug-in interface counts them, and in milliseconds.
class DecodedFile {
  public:
    // Throws MediaError unless the file has a sound track that yields sound.
    explicit DecodedFile(const std::filesystem::path& file);

    std::int32_t read(std::uint8_t* buffer, std::int32_t size);
    std::int32_t seek(std::int32_t offset, std::int32_t origin);
    // 0, 1, 2: rate, channels, bits; 3: the source's bit rate in bits/s; 4, 5: position and
    // length in milliseconds.
    std::int32_t info(std::int32_t index) const;

  private:
    bool refill();
    double positionSeconds() const;
    std::int64_t position() const;
    // Read on first use: finding it may take a pass over the file, which the song list, that
    // opens every song it adds, never needs.
    double length() const;

    std::filesystem::path file_;
    std::int64_t fileSize_ = 0;
    mutable std::optional<double> length_;
    std::int64_t bitRate_ = 0;
    platform::media::PcmFormat format_;
    std::unique_ptr<platform::media::AudioTrackDecoder> track_;
    std::span<const std::uint8_t> pending_;
    bool ended_ = false;
};

}  // namespace decoders
