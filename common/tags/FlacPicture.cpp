/*
 * Builds a FLAC picture block in memory from a cover and turns it into base64 text. The block is a
 * run of 32-bit big-endian numbers, with the MIME type and the image bytes each following their
 * own length.
 */
#include "common/tags/FlacPicture.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tags {

namespace {

constexpr std::uint32_t kFrontCover = 3;
constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void putBigEndian(std::vector<std::uint8_t>& into, std::uint32_t value) {
    // Highest byte first: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        into.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::vector<std::uint8_t> pictureBlock(const CoverArt& cover) {
    std::vector<std::uint8_t> block;
    // The 32 bytes are the eight numbers of four bytes each, so the block is built without
    // growing.
    block.reserve(32 + cover.mimeType.size() + cover.data.size());
    putBigEndian(block, kFrontCover);
    putBigEndian(block, static_cast<std::uint32_t>(cover.mimeType.size()));
    block.insert(block.end(), cover.mimeType.begin(), cover.mimeType.end());
    putBigEndian(block, 0);  // no description
    putBigEndian(block, static_cast<std::uint32_t>(cover.width));
    putBigEndian(block, static_cast<std::uint32_t>(cover.height));
    putBigEndian(block, 0);  // depth and colours unknown
    putBigEndian(block, 0);
    putBigEndian(block, static_cast<std::uint32_t>(cover.data.size()));
    block.insert(block.end(), cover.data.begin(), cover.data.end());
    return block;
}

std::string base64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        // The last group may be short. Its missing bytes count as zero, and count + 1 digits are
        // written before the padding: the single byte 0x4D gives "TQ==".
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = (group << 8) | (i < count ? bytes[at + i] : 0U);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            text.push_back(i <= count ? kBase64Digits[(group >> (18 - 6 * i)) & 0x3F] : '=');
        }
    }
    return text;
}

}  // namespace

std::string metadataBlockPicture(const CoverArt& cover) {
    return base64(pictureBlock(cover));
}

}  // namespace tags
