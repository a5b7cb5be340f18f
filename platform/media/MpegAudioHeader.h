#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform::media {

// The fields of an MPEG audio frame header (layers I to III, MPEG-1, 2 and 2.5).
struct MpegAudioHeader {
    bool mpeg1 = false;
    bool mpeg25 = false;
    int layer = 0;        // 1 ... 3
    int bitRateKbps = 0;  // never 0: free-format frames are not parsed
    int sampleRate = 0;
    int padding = 0;  // 0 or 1 slot

    // The frame's length in bytes, header included.
    int frameLength() const;
};

// The header at the start of `bytes` (three bytes are read); none where no valid one stands.
std::optional<MpegAudioHeader> parseMpegAudioHeader(std::span<const std::uint8_t> bytes);

}  // namespace platform::media
