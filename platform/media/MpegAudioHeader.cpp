/*
 * Decodes the bit fields of an MPEG audio frame header and works out from them how many bytes the
 * frame takes. Parsing turns away reserved and free-format values, so a header it returns has the
 * non-zero rates that the length calculation divides and multiplies by.
 */
#include "platform/media/MpegAudioHeader.h"

namespace platform::media {

namespace {

// kbit/s by bit-rate index: MPEG-1 layers I, II, III, then the MPEG-2 group's layers I, II/III.
constexpr int kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

int MpegAudioHeader::frameLength() const {
    const int bitsPerSecond = bitRateKbps * 1000;
    if (layer == 1) {
        return (12 * bitsPerSecond / sampleRate + padding) * 4;
    }
    // Layer III outside MPEG-1 has half the samples per frame, hence 72. MPEG-1 layer III at 128
    // kbit/s and 44100 Hz gives 417 bytes, 418 when padded.
    return (layer == 3 && !mpeg1 ? 72 : 144) * bitsPerSecond / sampleRate + padding;
}

std::optional<MpegAudioHeader> parseMpegAudioHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const int version = (bytes[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (bytes[1] >> 1) & 3;
    const int sampleIndex = (bytes[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || sampleIndex == 3) {
        return std::nullopt;
    }
    MpegAudioHeader header;
    header.mpeg1 = version == 3;
    header.mpeg25 = version == 0;
    // The layer bits count down: 3 is layer I, 1 is layer III. Bytes FF FB 90 give MPEG-1, layer
    // III, table row 2, index 9: 128 kbit/s.
    header.layer = 4 - layerBits;
    const int table = header.mpeg1 ? header.layer - 1 : (header.layer == 1 ? 3 : 4);
    header.bitRateKbps = kBitRates[table][bytes[2] >> 4];
    // Indexes 0 and 15 hold 0 in each row, so both end here.
    if (header.bitRateKbps == 0) {
        return std::nullopt;
    }
    // MPEG-2 halves the MPEG-1 rate and 2.5 quarters it: 44100, 22050, 11025.
    header.sampleRate = kSampleRates[sampleIndex] >> (header.mpeg1 ? 0 : header.mpeg25 ? 2 : 1);
    header.padding = (bytes[2] >> 1) & 1;
    return header;
}

}  // namespace platform::media
