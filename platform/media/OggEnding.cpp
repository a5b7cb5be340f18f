#include "platform/media/OggEnding.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <vector>

namespace platform::media {

namespace {

constexpr std::string_view kCapture = "OggS";
constexpr std::size_t kHeaderBytes = 27;  // up to and including the segment count
constexpr std::size_t kLargestPage = kHeaderBytes + 255 + 255 * 255;
constexpr std::uint8_t kEndOfStream = 0x04;

// The length of the page starting at `at`, or 0 when no whole page header is there.
std::size_t pageLength(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (bytes.size() - at < kHeaderBytes || bytes[at + 4] != 0) {
        return 0;  // version 0 is the only one
    }
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at < kHeaderBytes + segments) {
        return 0;
    }
    std::size_t length = kHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i) {
        length += bytes[at + kHeaderBytes + i];
    }
    return length;
}

}  // namespace

bool oggTailIsWhole(std::span<const std::uint8_t> tail) {
    // The last page is the last capture pattern whose page runs exactly to the end (a payload
    // may hold the letters "OggS" too), or, where a tagger appended other bytes, an
    // end-of-stream page with no capture pattern after it.
    bool laterCapture = false;
    for (std::size_t at = tail.size(); at-- > 0;) {
        if (tail.size() - at < kCapture.size() ||
            !std::equal(kCapture.begin(), kCapture.end(), tail.begin() + static_cast<long>(at))) {
            continue;
        }
        const std::size_t length = pageLength(tail, at);
        const bool ends = length > 0 && (tail[at + 5] & kEndOfStream) != 0;
        if (length > 0 && length == tail.size() - at) {
            return ends;
        }
        if (ends && !laterCapture && length < tail.size() - at) {
            return true;
        }
        laterCapture = true;
    }
    return false;
}

OggEnding oggEnding(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return OggEnding::NotOgg;
    }
    const auto size = static_cast<std::size_t>(in.tellg());
    std::array<char, 4> head{};
    in.seekg(0);
    if (!in.read(head.data(), head.size()) ||
        std::string_view(head.data(), head.size()) != kCapture) {
        return OggEnding::NotOgg;
    }
    std::vector<std::uint8_t> tail(std::min(size, kLargestPage));
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()))) {
        return OggEnding::NotOgg;
    }
    return oggTailIsWhole(tail) ? OggEnding::Whole : OggEnding::CutShort;
}

}  // namespace platform::media
