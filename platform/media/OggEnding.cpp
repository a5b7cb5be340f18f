/*
 * Tells whether an Ogg file stops in the middle of a page by looking at little more than its end.
 * oggEnding() checks that the file starts with a page, moves the end back over trailing tags and
 * loads at most one largest page from before that point. oggTailIsWhole() then searches this
 * buffer backwards for the last page whose checksum holds and judges by what follows it.
 */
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
constexpr std::size_t kChecksumAt = 22;
// The header, 255 segment sizes, and 255 segments of 255 bytes each.
constexpr std::size_t kLargestPage = kHeaderBytes + 255 + 255 * 255;
constexpr std::size_t kId3v1Bytes = 128;
constexpr std::size_t kApeFooterBytes = 32;

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, starting from 0.
const std::array<std::uint32_t, 256>& crcTable() {
    // Built once, on first use; each entry is the remainder of one byte after eight shifts.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000U) != 0 ? (r << 1) ^ 0x04C11DB7U : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// `at` must not exceed the size, or the unsigned subtraction wraps.
bool startsCapture(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes.size() - at >= kCapture.size() &&
           std::equal(kCapture.begin(), kCapture.end(), bytes.begin() + static_cast<long>(at));
}

// The length of the whole page at `at` whose checksum holds, or 0.
std::size_t validPageLength(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::size_t room = bytes.size() - at;
    if (room < kHeaderBytes || bytes[at + 4] != 0) {
        return 0;  // version 0 is the only one
    }
    const std::size_t segments = bytes[at + 26];
    // The segment table must lie inside the buffer before its sizes are summed. Two segments of
    // 255 and 10 bytes make a page of 27 + 2 + 265 = 294.
    if (room < kHeaderBytes + segments) {
        return 0;
    }
    std::size_t length = kHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i) {
        length += bytes[at + kHeaderBytes + i];
    }
    if (length > room) {
        return 0;
    }
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const bool checksum = i >= kChecksumAt && i < kChecksumAt + 4;
        // The checksum was computed with its own four bytes as zero, so they count as zero here
        // too.
        const std::uint8_t byte = checksum ? 0 : bytes[at + i];
        crc = (crc << 8) ^ crcTable()[((crc >> 24) ^ byte) & 0xFFU];
    }
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        stored |= static_cast<std::uint32_t>(bytes[at + kChecksumAt + i]) << (8 * i);
    }
    return crc == stored ? length : 0;
}

std::uint32_t littleEndian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool readAt(std::ifstream& in, std::size_t at, std::span<std::uint8_t> into) {
    // An earlier short read leaves the stream failed, and the seek would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size())));
}

// Where the stream ends once tags a tagger appends are set aside.
std::size_t endWithoutTags(std::ifstream& in, std::size_t end) {
    std::array<std::uint8_t, kId3v1Bytes> id3{};
    // ID3v1 goes first because it sits at the very end, behind an APE tag; the APE footer is then
    // looked for at the new end.
    if (end >= kId3v1Bytes && readAt(in, end - kId3v1Bytes, id3) && id3[0] == 'T' &&
        id3[1] == 'A' && id3[2] == 'G') {
        end -= kId3v1Bytes;
    }
    std::array<std::uint8_t, kApeFooterBytes> ape{};
    if (end >= kApeFooterBytes && readAt(in, end - kApeFooterBytes, ape) &&
        std::string_view(reinterpret_cast<const char*>(ape.data()), 8) == "APETAGEX") {
        // The size counts the items and the footer; a header, when flagged, comes on top.
        std::size_t size = littleEndian(&ape[12]);
        if ((littleEndian(&ape[20]) & 0x80000000U) != 0) {
            size += kApeFooterBytes;
        }
        // A size larger than what remains cannot be right and would wrap `end`, so such a tag is
        // left in place.
        if (size <= end) {
            end -= size;
        }
    }
    return end;
}

}  // namespace

bool oggTailIsWhole(std::span<const std::uint8_t> tail) {
    // Runs from the last byte down to 0; an empty tail skips the loop and gives false.
    for (std::size_t at = tail.size(); at-- > 0;) {
        if (!startsCapture(tail, at)) {
            continue;
        }
        // Take a whole page of 100 bytes followed by 40 bytes of the next: the second is tried
        // first and gives 0, then the first gives 100. A page starts at offset 100, so the result
        // is false.
        const std::size_t length = validPageLength(tail, at);
        if (length == 0) {
            continue;  // the broken last page, or the letters inside a payload
        }
        // After the last whole page: the end, or bytes that start no page.
        return at + length == tail.size() || !startsCapture(tail, at + length);
    }
    return false;
}

OggEnding oggEnding(const std::filesystem::path& file) {
    // Opening at the end makes tellg() below give the file size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return OggEnding::NotOgg;
    }
    const auto size = static_cast<std::size_t>(in.tellg());
    std::array<std::uint8_t, 4> head{};
    if (size < head.size() || !readAt(in, 0, head) || !startsCapture(head, 0)) {
        return OggEnding::NotOgg;
    }
    const std::size_t end = endWithoutTags(in, size);
    // The buffer may begin inside a page, which does no harm as the search runs from the back.
    std::vector<std::uint8_t> tail(std::min(end, kLargestPage));
    if (!readAt(in, end - tail.size(), tail)) {
        return OggEnding::NotOgg;
    }
    return oggTailIsWhole(tail) ? OggEnding::Whole : OggEnding::CutShort;
}

}  // namespace platform::media
