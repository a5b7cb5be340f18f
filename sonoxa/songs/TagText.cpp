/*
 * Converts between the bytes of fixed-width tag fields and UTF-8. Decoding tries the strictest
 * reading first, since valid UTF-8 is easily told from other encodings, and ends with Latin-1,
 * which accepts any byte. Encoding prefers Latin-1 and falls back to UTF-8 cut to the field's
 * width.
 */
#include "sonoxa/songs/TagText.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "components/tags/Utf8Text.h"

namespace sonoxa {

namespace {

std::optional<std::string> fromGbk(std::string_view bytes) {
    iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string in(bytes);
    // A GBK character of one or two bytes becomes at most three bytes of UTF-8, so this room is
    // enough.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    // Bytes that are no GBK, or a character cut off at the field's end, give nothing, and the
    // caller goes on to Latin-1.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Two bytes hold the eight bits: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::string DecodeTagText(std::span<const char> bytes, bool chineseLocale) {
    std::string_view text(bytes.data(), bytes.size());
    // The text ends at the first zero byte; without one, find() gives npos and the whole field is
    // kept.
    text = text.substr(0, text.find('\0'));
    if (tags::IsValidUtf8(text)) {
        return std::string(text);
    }
    if (chineseLocale) {
        if (auto converted = fromGbk(text)) {
            return *converted;
        }
    }
    return fromLatin1(text);
}

std::vector<char> EncodeTagText(std::string_view utf8, std::size_t width) {
    if (const auto latin1 = tags::ToLatin1(utf8)) {
        return {latin1->begin(),
                latin1->begin() + static_cast<std::ptrdiff_t>(std::min(latin1->size(), width))};
    }
    // UTF-8, never half a character: invalid bytes are dropped.
    std::vector<char> out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = tags::Utf8SequenceAt(utf8, at).length;
        if (length == 0) {
            ++at;
            continue;
        }
        // Stops at the first character that does not fit: with a width of 4, two three-byte
        // characters leave the first one, 3 bytes long.
        if (out.size() + length > width) {
            break;
        }
        out.insert(out.end(), utf8.begin() + static_cast<std::ptrdiff_t>(at),
                   utf8.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return out;
}

}  // namespace sonoxa
