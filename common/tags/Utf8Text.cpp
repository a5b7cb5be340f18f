/*
 * Utf8SequenceAt decodes and checks one character, and the validation and conversion loops advance
 * by the length it returns. A length of 0 means invalid bytes: isValidUtf8 and toLatin1 then give
 * up, while ToUtf16 skips one byte and goes on. cutAtCharacter does no decoding and relies on the
 * bit pattern of continuation bytes.
 */
#include "common/tags/Utf8Text.h"

namespace tags {

// `at` must lie inside the text, as the lead byte is read without a check.
Utf8Sequence Utf8SequenceAt(std::string_view text, std::size_t at) {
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
    // The mask keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. C3
    // A9 starts with 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // `lowest` refuses overlong forms: C0 80 would decode to 0, which has a one-byte form.
    if (code < lowest || code > 0x10FFFF || surrogate) {
        return {};
    }
    return {length, code};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at).length;
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::optional<std::string> toLatin1(std::string_view utf8) {
    std::string latin1;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Sequence one = Utf8SequenceAt(utf8, at);
        if (one.length == 0 || one.code > 0xFF) {
            return std::nullopt;
        }
        latin1 += static_cast<char>(one.code);
        at += one.length;
    }
    return latin1;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Sequence one = Utf8SequenceAt(utf8, at);
        if (one.length == 0) {
            ++at;
            continue;
        }
        if (one.code >= 0x10000) {
            // Splits 20 bits over two surrogates: U+1F600 leaves 0xF600 and becomes D83D DE00.
            const std::uint32_t above = one.code - 0x10000;
            units += static_cast<char16_t>(0xD800 + (above >> 10));
            units += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
        } else {
            units += static_cast<char16_t>(one.code);
        }
        at += one.length;
    }
    return units;
}

std::string_view cutAtCharacter(std::string_view utf8, std::size_t bytes) {
    if (utf8.size() <= bytes) {
        return utf8;
    }
    std::size_t length = bytes;
    // utf8[length] is the first byte left out; if it continues a character, the cut must move back
    // to that character's lead byte. "aé" cut to 2 bytes gives "a".
    while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0U) == 0x80U) {
        --length;
    }
    return utf8.substr(0, length);
}

}  // namespace tags
