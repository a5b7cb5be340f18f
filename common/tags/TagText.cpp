/*
 * Converts between UTF-8 and the bytes of fixed-width tag fields, trying encodings in a set order
 * in both directions. Reading goes from the strictest check to the one that cannot fail; writing
 * goes from Latin-1 through GBK to a lossy fallback. GBK is tried only when the caller reports a
 * Chinese locale.
 */
#include "common/tags/TagText.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/tags/TextCodec.h"
#include "common/tags/Utf8Text.h"

namespace tags {

namespace {

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Bytes from 0x80 up need two in UTF-8: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Where the readers of a Chinese system look for what Latin-1 lacks.
std::optional<std::string> gbkOf(std::string_view utf8, bool chineseLocale) {
    return chineseLocale ? convertText(utf8, "UTF-8", "GBK") : std::nullopt;
}

// The longest start of GBK bytes within `width` that ends on a whole character.
std::size_t gbkCut(std::string_view gbk, std::size_t width) {
    std::size_t at = 0;
    while (at < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[at]);
        // A lead byte from 0x81 to 0xFE starts a two-byte character. With three of them and a
        // width of 5 the cut falls at 4, as the third would end at 6.
        const std::size_t length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (at + length > width) {
            break;
        }
        at += length;
    }
    return at;
}

// Latin-1 with '?' for the characters it lacks; invalid bytes are dropped.
std::string latin1Carried(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto sequence = tags::Utf8SequenceAt(utf8, at);
        if (sequence.length == 0) {
            // Moves on by a single byte, so a valid sequence right after a broken one is still
            // found.
            ++at;
            continue;
        }
        out += sequence.code < 0x100 ? static_cast<char>(sequence.code) : '?';
        at += sequence.length;
    }
    return out;
}

}  // namespace

std::string decodeTagText(std::span<const char> bytes, bool chineseLocale) {
    std::string_view text(bytes.data(), bytes.size());
    // A field filled to its full width has no zero; find then gives npos and the whole field is
    // kept.
    text = text.substr(0, text.find('\0'));
    if (tags::isValidUtf8(text)) {
        return std::string(text);
    }
    if (chineseLocale) {
        if (auto converted = convertText(text, "GBK", "UTF-8")) {
            return *converted;
        }
    }
    // Latin-1 has a character for each byte value, so this last step always yields a text.
    return fromLatin1(text);
}

std::vector<char> encodeTagText(std::string_view utf8, std::size_t width, bool chineseLocale) {
    std::size_t cut = 0;
    std::string bytes;
    if (auto latin1 = tags::toLatin1(utf8)) {
        bytes = std::move(*latin1);
        cut = std::min(bytes.size(), width);
    } else if (auto gbk = gbkOf(utf8, chineseLocale)) {
        bytes = std::move(*gbk);
        cut = gbkCut(bytes, width);
    } else {
        bytes = latin1Carried(utf8);
        cut = std::min(bytes.size(), width);
    }
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)};
}

bool tagTextFits(std::string_view utf8, bool chineseLocale) {
    // These are the two lossless branches of encodeTagText, and must change along with them.
    return tags::toLatin1(utf8) || gbkOf(utf8, chineseLocale);
}

}  // namespace tags
