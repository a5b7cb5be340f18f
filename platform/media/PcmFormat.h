#pragma once

namespace platform::media {

// Interleaved linear PCM: 16-bit signed little-endian, or 8-bit unsigned.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

}  // namespace platform::media
