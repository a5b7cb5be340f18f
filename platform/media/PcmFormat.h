#pragma once

#include <cstdint>

namespace platform::media {

// Interleaved linear PCM: 16 or 32-bit signed little-endian, or 8-bit unsigned. 32-bit sound
// made from a deeper source carries its 24 bits in the upper three bytes.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    // Which speakers the channels are for, as FFmpeg's AV_CH_ mask: 0 for the usual layout of
    // the count, or a source's own layout kept for more than two channels.
    std::uint64_t channelMask = 0;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

}  // namespace platform::media
