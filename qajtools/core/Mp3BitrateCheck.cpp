#include "qajtools/core/Mp3BitrateCheck.h"

#include <array>

#include "qajtools/core/StdioFile.h"

namespace qaj {

namespace {

// kbit/s by bit-rate index: MPEG-1 layers I, II, III, then the MPEG-2 group's layers I, II/III.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
constexpr int kSampleRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

bool isSync(std::span<const std::uint8_t> b, std::size_t i) {
    return i + 1 < b.size() && b[i] == 0xFF && (b[i + 1] & 0xE0) == 0xE0;
}

// Bit rate and frame length of the header at i, or a bit rate of 0 when none stands there.
struct Header {
    int bitrate = 0;
    std::size_t length = 0;
};

Header parseHeader(std::span<const std::uint8_t> b, std::size_t i) {
    if (i + 2 >= b.size()) {
        return {};
    }
    const int version = (b[i + 1] >> 3) & 3;
    const int layer = (b[i + 1] >> 1) & 3;
    const int rateIndex = b[i + 2] >> 4;
    const int sampleIndex = (b[i + 2] >> 2) & 3;
    if (version == 1 || layer == 0 || sampleIndex == 3) {
        return {};
    }
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitrate = kBitrates[table][rateIndex];
    if (bitrate == 0) {
        return {};
    }
    const int sampleRate = kSampleRates[mpeg1 ? 0 : 1][sampleIndex];
    const int padding = (b[i + 2] >> 1) & 1;
    // One factor for every version and layer: long frames are confirmed one or two frames on.
    return {bitrate, static_cast<std::size_t>(bitrate * 144000 / sampleRate + padding)};
}

}  // namespace

Mp3CheckResult checkMp3Bytes(std::span<const std::uint8_t> head) {
    const std::span<const std::uint8_t> b = head.first(std::min(head.size(), kMp3CheckBytes));
    std::size_t i = 0;
    while (i < b.size() && !isSync(b, i)) {
        ++i;
    }
    if (i >= b.size()) {
        return {0, Mp3CheckError::NoSync};
    }
    for (; i < b.size(); ++i) {
        if (!isSync(b, i)) {
            continue;
        }
        const Header header = parseHeader(b, i);
        if (header.bitrate != 0 &&
            (isSync(b, i + header.length) || isSync(b, i + header.length + 1))) {
            return {header.bitrate, Mp3CheckError::None};
        }
    }
    return {};
}

Mp3CheckResult CheckMp3Bitrate(const std::filesystem::path& file) {
    const FileHandle in = openFile(file, "rb");
    if (!in) {
        return {0, Mp3CheckError::CannotOpen};
    }
    std::array<std::uint8_t, kMp3CheckBytes> buffer{};
    const std::size_t n = std::fread(buffer.data(), 1, kMp3CheckBytes, in.get());
    return checkMp3Bytes({buffer.data(), n});
}

}  // namespace qaj
