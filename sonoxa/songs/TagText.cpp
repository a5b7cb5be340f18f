#include "sonoxa/songs/TagText.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace sonoxa {

namespace {

// The UTF-8 sequence at `at`: its length (0 when it is not a valid one) and code point.
struct Sequence {
    std::size_t length = 0;
    std::uint32_t code = 0;
};

Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead < 0x80) {
        return {1, lead};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < lowest || code > 0x10FFFF || surrogate) {
        return {};
    }
    return {length, code};
}

std::optional<std::string> fromGbk(std::string_view bytes) {
    iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string in(bytes);
    std::string out(bytes.size() * 3 + 4, '\0');
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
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
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceAt(text, at).length;
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string DecodeTagText(std::span<const char> bytes, bool chineseLocale) {
    std::string_view text(bytes.data(), bytes.size());
    text = text.substr(0, text.find('\0'));
    if (IsValidUtf8(text)) {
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
    std::vector<char> latin1;
    bool fits = IsValidUtf8(utf8);
    for (std::size_t at = 0; fits && at < utf8.size();) {
        const Sequence one = sequenceAt(utf8, at);
        fits = one.code <= 0xFF;
        latin1.push_back(static_cast<char>(one.code));
        at += one.length;
    }
    if (fits) {
        latin1.resize(std::min(latin1.size(), width));
        return latin1;
    }
    // UTF-8, never half a character: invalid bytes are dropped.
    std::vector<char> out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = sequenceAt(utf8, at).length;
        if (length == 0) {
            ++at;
            continue;
        }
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
