#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The first `characters` UTF-8 code points of `text` (all of it when it has fewer): a cut
// never splits a character.
inline std::string_view utf8Prefix(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U;
        if (startsCharacter && seen++ == characters) {
            return text.substr(0, i);
        }
    }
    return text;
}

// The longest start of `text` of at most `bytes` bytes that ends on a whole UTF-8 character.
// Bytes that are no character (continuation bytes with no lead before them) are cut anywhere,
// so a long run of them is never cut to nothing.
inline std::string_view utf8PrefixOfBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    const auto continues = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
    };
    std::size_t end = bytes;
    for (int back = 0; back < 3 && end > 0 && continues(end); ++back) {
        --end;
    }
    return text.substr(0, continues(end) ? bytes : end);
}

// `head` then `ending` in at most `bytes` bytes: the head gives way at a character boundary,
// so an ending such as " (2).mp3" is kept whole while there is room for it.
inline std::string utf8FitWithEnding(std::string_view head, std::string_view ending,
                                     std::size_t bytes) {
    if (ending.size() >= bytes) {
        return std::string(utf8PrefixOfBytes(std::string(head).append(ending), bytes));
    }
    return std::string(utf8PrefixOfBytes(head, bytes - ending.size())).append(ending);
}

}  // namespace platform
