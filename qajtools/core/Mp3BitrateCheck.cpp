#include "qajtools/core/Mp3BitrateCheck.h"

#include <array>

#include "platform/media/MpegAudioHeader.h"
#include "qajtools/core/StdioFile.h"

namespace qaj {

namespace {

bool isSync(std::span<const std::uint8_t> b, std::size_t i) {
    return i + 1 < b.size() && b[i] == 0xFF && (b[i + 1] & 0xE0) == 0xE0;
}

// Bit rate and frame length of the header at i, or a bit rate of 0 when none stands there.
struct Header {
    int bitrate = 0;
    std::size_t length = 0;
};

Header parseHeader(std::span<const std::uint8_t> b, std::size_t i) {
    const auto header = platform::media::parseMpegAudioHeader(b.subspan(i));
    if (!header) {
        return {};
    }
    // One factor for every version and layer, MPEG 2.5 counted at MPEG-2's rates: long frames
    // are confirmed one or two frames on.
    const int sampleRate = header->mpeg25 ? header->sampleRate * 2 : header->sampleRate;
    return {header->bitRateKbps,
            static_cast<std::size_t>(header->bitRateKbps * 144000 / sampleRate + header->padding)};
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
